#pragma once

#include "platform/ShareService.h"

namespace zelk {

// A share service for tests: start-up items given at construction, later ones by hand.
class ZELKCORE_EXPORT InMemoryShareService : public ShareService {
    Q_OBJECT

public:
    explicit InMemoryShareService(QList<SharedItem> initialItems = {}, QObject* parent = nullptr)
        : ShareService(parent)
        , m_initialItems(std::move(initialItems)) {}

    QList<SharedItem> initialItems() const override { return m_initialItems; }
    void reset() override { m_initialItems.clear(); }
    void share(const QList<SharedItem>& items) { emit itemsShared(items); }

private:
    QList<SharedItem> m_initialItems;
};

} // namespace zelk
