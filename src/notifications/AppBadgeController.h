#pragma once

#include "models/Contact.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace zelk {

class AppContext;
class AppLifecycle;
class InboxController;
class PushNotificationsService;
class SessionController;

// The state of AppBadgeBridge, the app-wide badge updater around the screens: keeps the
// application's badge equal to the unread total of the inbox (0 when signed out). A change of
// the total is sent once, after the change; every return to the foreground sends it again.
class ZELKCORE_EXPORT AppBadgeController : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    // Over the holders of the current composition root.
    explicit AppBadgeController(QObject* parent = nullptr);
    explicit AppBadgeController(AppContext& context, QObject* parent = nullptr);

    // The unread total of the conversations the inbox shows. Walls are left out: the inbox
    // never lists them, so their counts could neither be seen nor read away.
    static qint64 unreadCount(const QList<Contact>& contacts);

private:
    void build();
    void didChangeAppLifecycleState(bool foreground);
    QCoro::Task<> refreshBadgeFromProviders();

    SessionController* m_session;
    InboxController* m_inbox;
    PushNotificationsService* m_push;
    std::optional<qint64> m_lastBadgeCount;
};

} // namespace zelk
