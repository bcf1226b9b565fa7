#pragma once

#include "share/SharedItem.h"
#include "zelkcore.h"

#include <QList>
#include <QString>

namespace zelk {

// The items waiting for the user to choose a conversation.
struct ZELKCORE_EXPORT PendingShare {
    static constexpr qsizetype maxItems = 8;

    QList<SharedItem> items;

    // The first 8 items: what is shown and sent.
    QList<SharedItem> limitedItems() const;
    // A short summary of `limitedItems`: "1 фото", "Текст", "3 видео", "4 вложений"…
    QString title() const;

    friend bool operator==(const PendingShare&, const PendingShare&) = default;
};

} // namespace zelk
