#pragma once

#include "share/SharedItem.h"
#include "zelkcore.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The desktop's way of handing items to the app: those it was started with, those shared
// while it runs (another start of the app hands its items over and ends), and files dropped
// on the inbox.
class ZELKCORE_EXPORT ShareService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.shareService")

public:
    // The items the app was started with; empty after `reset`.
    virtual QList<SharedItem> initialItems() const = 0;
    // Forgets the start-up items once they are handled.
    virtual void reset() = 0;

    // Files and links dropped on the window where no conversation takes them; what cannot be
    // sent (a folder, a missing file, another kind of address) is left out.
    Q_INVOKABLE void shareDroppedUrls(const QList<QUrl>& urls);

signals:
    // Items shared while the app runs.
    void itemsShared(const QList<zelk::SharedItem>& items);
    // Another start of the app asked for this one's window.
    void windowRequested();

protected:
    explicit ShareService(QObject* parent = nullptr)
        : QObject(parent) {}
};

} // namespace zelk
