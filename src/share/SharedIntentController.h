#pragma once

#include "share/SharedItem.h"
#include "zelkcore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class AppContext;
class AppRouter;
class PendingShareController;
class ShareService;

// The state of SharedIntentBridge, the app-wide receiver of shared items: for the app's life
// it takes what the desktop's share service delivers (the start-up items once, then every
// later share) into the pending share and opens the share screen.
class ZELKCORE_EXPORT SharedIntentController : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    // Over the holders of the current composition root.
    explicit SharedIntentController(QObject* parent = nullptr);
    explicit SharedIntentController(AppContext& context, QObject* parent = nullptr);

signals:
    // Another start of the app asked for the window.
    void windowRequested();

private:
    void loadInitialShare();
    void handleSharedItems(const QList<SharedItem>& items);
    // After the current frame.
    void openShareScreen();

    QPointer<ShareService> m_service;
    PendingShareController* m_pendingShare;
    AppRouter* m_router;
    // Waits for the start screen to route the user before the share screen opens.
    QMetaObject::Connection m_waitForStart;
};

} // namespace zelk
