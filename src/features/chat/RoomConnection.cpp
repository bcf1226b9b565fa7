/*
 * Keeps one flag for whether the room is joined and rejoins on demand. A caller that needs the
 * socket first awaits the readiness check, which runs the shared join when the flag or the socket
 * says no, and then hands its message over. A failed hand-over or a reported error only lowers the
 * flag, so the next readiness check joins again. The room id must be set before the first join.
 */
#include "features/chat/RoomConnection.h"

#include "features/chat/RealtimeErrorRules.h"
#include "realtime/RealtimeFailure.h"

#include <QLoggingCategory>
#include <QPointer>

#include <QCoro/QCoroTimer>

namespace zelk {

Q_LOGGING_CATEGORY(lcChatRoom, "zelk.chat")

using namespace Qt::StringLiterals;

RoomConnection::RoomConnection(ApiClient* apiClient, QObject* parent)
    : QObject(parent)
    , m_client(apiClient) {
    connect(&m_client, &ChatRealtimeClient::presence, this, [this](const PresenceState& state) {
        // One signal covers both properties, so both are stored before it is emitted. Only the
        // latest announcement is kept.
        m_presenceUserId = state.userId;
        m_presenceOnline = state.isOnline;
        emit presenceChanged();
    });
    connect(&m_client, &ChatRealtimeClient::errors, this, &RoomConnection::handleError);
}

void RoomConnection::setRealtimeConnected(bool connected) {
    if (m_isRealtimeConnected == connected)
        return;
    m_isRealtimeConnected = connected;
    emit isRealtimeConnectedChanged();
}

QCoro::Task<> RoomConnection::connectRealtime(Session session, bool showError) {
    // A caller that arrives during a running attempt shares it, so the session and `showError` of
    // the first caller decide the outcome for both.
    auto attempt = m_connectFuture.run(
        [this, session, showError] { return connectRealtimeWithRetry(session, showError); });
    co_await std::move(attempt);
}

QCoro::Task<bool> RoomConnection::ensureRealtimeReady(Session session) {
    // The flag alone is not enough, since the socket can have closed while it was still set.
    if (m_isRealtimeConnected && m_client.isConnectionOpen())
        co_return true;
    setRealtimeConnected(false);
    QPointer self = this;
    auto joining = connectRealtime(session, false);
    co_await std::move(joining);
    // The join reports no result, so the state is read again. `self` comes first because the
    // object may have been destroyed during the wait.
    co_return self&& m_isRealtimeConnected&& m_client.isConnectionOpen();
}

QCoro::Task<bool> RoomConnection::handOver(ChatMessage message) {
    QPointer self = this;
    bool handedOver = false;
    try {
        auto sending = m_client.sendMessage(message);
        co_await std::move(sending);
        handedOver = true;
    } catch (const std::exception& failure) {
        qCDebug(lcChatRoom) << "Chat realtime send failed:" << failure.what();
    }
    // The result lives in the coroutine's own frame, so it can still be returned when the object
    // is gone; the member flag cannot be touched then.
    if (self && !handedOver)
        setRealtimeConnected(false);
    co_return handedOver;
}

QCoro::Task<> RoomConnection::connectRealtimeWithRetry(Session session, bool showError) {
    // Each wait below can outlast this object, so every resumption checks `self` before using a
    // member.
    QPointer self = this;
    QString lastFailure;
    bool transport = false;
    for (int attempt = 1; attempt <= joinAttempts; ++attempt) {
        try {
            auto joining = m_client.connect(m_roomId, session);
            co_await std::move(joining);
            if (!self)
                co_return;
            setRealtimeConnected(true);
            emit notice({});
            co_return;
        } catch (const RealtimeFailure& failure) {
            // Only the details are recorded here, because C++ forbids co_await inside a catch
            // block; the pause comes after it. Each failure overwrites the one before, so the last
            // decides on the notice.
            lastFailure = failure.toString();
            transport = failure.isTransport();
        } catch (const std::exception& failure) {
            lastFailure = QString::fromUtf8(failure.what());
            transport = false;
        }
        if (!self)
            co_return;
        qCDebug(lcChatRoom).noquote()
            << u"Chat realtime join failed room=%1 attempt=%2/%3: %4"_s.arg(
                   m_roomId, QString::number(attempt), QString::number(joinAttempts), lastFailure);
        setRealtimeConnected(false);
        if (attempt < joinAttempts) {
            // With the default step the pauses are 700 ms and 1400 ms; the third failure ends the
            // loop without one.
            auto pause = QCoro::sleepFor(m_retryStep * attempt);
            co_await std::move(pause);
            if (!self)
                co_return;
        }
    }
    if (lastFailure.isEmpty())
        lastFailure = u"unknown_error"_s;
    const bool worthTelling = showError && !isTransientRealtimeError(lastFailure, transport);
    emit notice(worthTelling
                    ? u"Realtime временно недоступен. Сообщения отправятся обычным способом."_s
                    : QString());
}

void RoomConnection::handleError(const QString& text) {
    qCDebug(lcChatRoom).noquote() << "Chat realtime error: " + text;
    setRealtimeConnected(false);
    emit notice({});
}

} // namespace zelk
