/*
 * Turns dropped addresses into shared items and announces them, staying silent when none is
 * usable.
 */
#include "platform/ShareService.h"

#include "share/SharedArguments.h"

namespace zelk {

void ShareService::shareDroppedUrls(const QList<QUrl>& urls) {
    const QList<SharedItem> items = SharedArguments::readDropped(urls).items;
    if (!items.isEmpty())
        emit itemsShared(items);
}

} // namespace zelk
