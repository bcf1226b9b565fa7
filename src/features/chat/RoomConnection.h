#pragma once

#include "core/Session.h"
#include "core/SharedTask.h"
#include "realtime/ChatRealtimeClient.h"
#include "zelkcore.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <chrono>

namespace zelk {

class ApiClient;

// The conversation's own realtime connection: joins its room with retries (one attempt at a
// time, shared by every caller), tells whether the room is joined, hands messages to the
// socket, and keeps the presence the service announces. It never reconnects by itself: a
// full load, a refresh and the next send join again. Its destruction closes the socket.
class ZELKCORE_EXPORT RoomConnection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(bool isRealtimeConnected READ isRealtimeConnected NOTIFY isRealtimeConnectedChanged)
    Q_PROPERTY(QString presenceUserId READ presenceUserId NOTIFY presenceChanged)
    // Undefined until the service announces someone's presence.
    Q_PROPERTY(QVariant presenceOnline READ presenceOnline NOTIFY presenceChanged)

public:
    static constexpr int joinAttempts = 3;
    // The pause after failed attempt n is n times this.
    static constexpr std::chrono::milliseconds defaultRetryStep{700};

    RoomConnection(ApiClient* apiClient, QObject* parent = nullptr);

    void setRoomId(const QString& roomId) { m_roomId = roomId; }
    ChatRealtimeClient& realtimeClient() { return m_client; }
    void setRetryStep(std::chrono::milliseconds step) { m_retryStep = step; }

    bool isRealtimeConnected() const { return m_isRealtimeConnected; }
    void setRealtimeConnected(bool connected);
    QString presenceUserId() const { return m_presenceUserId; }
    QVariant presenceOnline() const { return m_presenceOnline; }

    // Joins the room unless an attempt runs already (then waits for that one). Never throws:
    // after three failures the conversation goes on over HTTP, and a failure worth telling
    // (`showError` and not transient) is announced as a notice.
    QCoro::Task<> connectRealtime(Session session, bool showError = true);
    // Joined with an open socket, joining again quietly when it is not.
    QCoro::Task<bool> ensureRealtimeReady(Session session);
    // Hands the message to the socket; false (and not joined any more) when it cannot.
    QCoro::Task<bool> handOver(ChatMessage message);

signals:
    void isRealtimeConnectedChanged();
    void presenceChanged();
    // A line for the notice under the list; "" removes a realtime notice shown there.
    void notice(const QString& text);

private:
    QCoro::Task<> connectRealtimeWithRetry(Session session, bool showError);
    void handleError(const QString& text);

    ChatRealtimeClient m_client;
    QString m_roomId;
    std::chrono::milliseconds m_retryStep = defaultRetryStep;
    bool m_isRealtimeConnected = false;
    QString m_presenceUserId;
    QVariant m_presenceOnline;
    SharedTask<> m_connectFuture;
};

} // namespace zelk
