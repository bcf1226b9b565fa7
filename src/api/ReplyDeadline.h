#pragma once

#include "api/RequestFailure.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

namespace zelk {

// Watches one reply and aborts it when it does not connect in time, or when, once its request
// is out, the response stays silent too long. The two limits are told apart so that the
// failure names the right phase; sending the body itself has no limit.
class ReplyDeadline : public QObject {
public:
    ReplyDeadline(QNetworkReply* reply, std::chrono::milliseconds connectTimeout,
                  std::chrono::milliseconds receiveTimeout);

    // The kind of time-out that aborted the reply, if one did.
    std::optional<RequestFailure::Kind> expired() const { return m_expired; }
    std::chrono::milliseconds limitOf(RequestFailure::Kind kind) const;

private:
    enum class Phase { Connecting, Sending, Receiving };

    void enter(Phase phase);
    void expire();

    // The reply goes away with its network manager when the app's client does, while the
    // request is still waiting; the limit then has nothing left to abort.
    QPointer<QNetworkReply> m_reply;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_receiveTimeout;
    Phase m_phase = Phase::Connecting;
    QTimer m_timer;
    std::optional<RequestFailure::Kind> m_expired;
};

} // namespace zelk
