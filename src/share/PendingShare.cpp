/*
 * Caps a pending share at its first eight items and sums the capped list up in a short Russian
 * title. Ten images therefore read "8 фото", not "10 фото". A single item gets a fixed label by
 * its type; several items that are not all images or all videos, including several texts or links,
 * share the general word.
 */
#include "share/PendingShare.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

QString singleItemTitle(SharedItemType type) {
    switch (type) {
    case SharedItemType::Image:
        return u"1 фото"_s;
    case SharedItemType::Video:
        return u"1 видео"_s;
    case SharedItemType::Text:
        return u"Текст"_s;
    case SharedItemType::File:
        return u"1 файл"_s;
    case SharedItemType::Url:
        return u"Ссылка"_s;
    }
    // The switch has no default, so a compiler can warn about a newly added type; only a value
    // outside the enumerators ends up here.
    return u"1 файл"_s;
}

} // namespace

QList<SharedItem> PendingShare::limitedItems() const {
    return items.mid(0, maxItems);
}

QString PendingShare::title() const {
    const QList<SharedItem> shown = limitedItems();
    if (shown.isEmpty())
        return u"Нет вложений"_s;
    if (shown.size() == 1)
        return singleItemTitle(shown.first().type);
    const auto all = [&shown](SharedItemType type) {
        return std::all_of(shown.cbegin(), shown.cend(),
                           [type](const SharedItem& item) { return item.type == type; });
    };
    const QString count = QString::number(shown.size());
    if (all(SharedItemType::Image))
        return count + u" фото"_s;
    if (all(SharedItemType::Video))
        return count + u" видео"_s;
    return count + u" вложений"_s;
}

} // namespace zelk
