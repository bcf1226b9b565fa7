#pragma once

#include "core/Session.h"
#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>

namespace zelk {

class ApiClient;
class AppContext;
class AppLifecycle;
class InboxController;
class PushNotificationsService;
class SessionController;

// The waits of the inbox synchroniser; tests shorten them.
struct InboxSyncTimings {
    std::chrono::milliseconds syncInterval{6000};
    std::chrono::milliseconds pushRegistrationDelay{2000};
    std::chrono::milliseconds bannerDuration{3000};
};

// The state of InboxSyncBridge, the app-wide synchroniser around the screens. While a user is
// signed in and the app is in the foreground it polls the offline queue every 6 seconds,
// brings each message into the inbox at once, announces each message it has not announced
// before (the banner, `messageAnnounced`), acknowledges each as received, one after the other,
// and then reloads the inbox. Two seconds after a session begins it registers the session for
// push, once per user and device. One poll runs at a time; nothing a poll of a previous session
// fetched reaches the next one.
class ZELKCORE_EXPORT InboxSyncController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "Новое сообщение: " and the preview while the banner is shown, else "".
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY bannerChanged)

public:
    // Over the holders of the current composition root.
    explicit InboxSyncController(QObject* parent = nullptr);
    explicit InboxSyncController(AppContext& context, InboxSyncTimings timings = {},
                                 QObject* parent = nullptr);

    QString bannerText() const { return m_bannerText; }
    // Whether the poll's timer runs.
    bool isPolling() const { return m_syncTimer.isActive(); }
    // "userId:deviceId" of the session registered for push, "" before and after.
    QString registeredPushKey() const { return m_registeredPushKey; }

    // Takes the banner away (a tap on it does this too); safe when none is shown.
    Q_INVOKABLE void removeBanner();

signals:
    void bannerChanged();
    // A message seen for the first time, with its inbox preview.
    void messageAnnounced(const QString& roomId, const QString& senderId, const QString& preview);

private:
    void onSessionChanged(const Session& previous, const Session& next);
    void didChangeAppLifecycleState(bool foreground);
    void restartSyncIfNeeded();
    void startSync();
    QCoro::Task<> syncInbox();
    QCoro::Task<> ensurePushRegistered();
    void showBanner(const QString& preview);
    // Whether the poll started in `generation` may still change anything.
    bool isCurrent(quint64 generation) const { return generation == m_sessionGeneration; }

    ApiClient* m_api;
    SessionController* m_session;
    InboxController* m_inbox;
    PushNotificationsService* m_push;
    AppLifecycle* m_lifecycle;
    const InboxSyncTimings m_timings;

    QTimer m_syncTimer;
    QTimer m_pushRegistrationTimer;
    QTimer m_bannerTimer;
    QString m_bannerText;
    bool m_isSyncing = false;
    // Counts sign-ins, sign-outs and changes of user or device: a poll of an older one stops.
    quint64 m_sessionGeneration = 0;
    QSet<QString> m_announcedMessageIds;
    QString m_registeredPushKey;
};

} // namespace zelk
