/*
 * Runs one single-shot timer over a network reply and moves it through connecting, sending and
 * receiving as the reply's signals arrive. Entering a phase replaces the limit of the one before.
 * When the timer fires, the kind of time-out is recorded and the reply is aborted.
 */
#include "api/ReplyDeadline.h"

#include <QNetworkReply>

namespace zelk {

ReplyDeadline::ReplyDeadline(QNetworkReply* reply, std::chrono::milliseconds connectTimeout,
                             std::chrono::milliseconds receiveTimeout)
    : m_reply(reply)
    , m_connectTimeout(connectTimeout)
    , m_receiveTimeout(receiveTimeout) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyDeadline::expire);

    // Bytes of the body leaving, or a finished TLS handshake, prove the connection exists.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        // The phase test matters: upload progress arriving after the response has begun would
        // otherwise go back to Sending and stop the receive timer.
        if (sent > 0 && m_phase == Phase::Connecting)
            enter(Phase::Sending);
    });
    connect(reply, &QNetworkReply::encrypted, this, [this] {
        if (m_phase == Phase::Connecting)
            enter(Phase::Sending);
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] { enter(Phase::Receiving); });
    // Every piece of the response restarts the receive limit: it bounds silence, not size.
    const auto received = [this] { enter(Phase::Receiving); };
    connect(reply, &QNetworkReply::metaDataChanged, this, received);
    connect(reply, &QNetworkReply::readyRead, this, received);
    // A redirect opens a new exchange.
    connect(reply, &QNetworkReply::redirected, this, [this] { enter(Phase::Connecting); });
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    connect(reply, &QObject::destroyed, &m_timer, &QTimer::stop);

    enter(Phase::Connecting);
}

std::chrono::milliseconds ReplyDeadline::limitOf(RequestFailure::Kind kind) const {
    // Kinds other than ConnectionTimeout get the receive limit.
    return kind == RequestFailure::Kind::ConnectionTimeout ? m_connectTimeout : m_receiveTimeout;
}

void ReplyDeadline::enter(Phase phase) {
    m_phase = phase;
    switch (phase) {
    case Phase::Connecting:
        m_timer.start(m_connectTimeout);
        break;
    case Phase::Sending:
        m_timer.stop();
        break;
    case Phase::Receiving:
        // Starting a running timer begins the full interval again: with a limit of 30 s, data
        // arriving after 29 s moves the expiry to 59 s.
        m_timer.start(m_receiveTimeout);
        break;
    }
}

void ReplyDeadline::expire() {
    // Recorded before abort(), which finishes the reply, so that a finished handler can already
    // read it.
    m_expired = m_phase == Phase::Connecting ? RequestFailure::Kind::ConnectionTimeout
                                             : RequestFailure::Kind::ReceiveTimeout;
    if (m_reply)
        m_reply->abort();
}

} // namespace zelk
