#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

#include <functional>
#include <memory>

// A raw "/ws" client for the service's tests: keeps every frame it receives, in order.
class RealtimeTestClient {
public:
    explicit RealtimeTestClient(const QUrl& baseUrl, const QString& path = QStringLiteral("/ws")) {
        QUrl url = baseUrl;
        url.setScheme(QStringLiteral("ws"));
        url.setPath(path);
        // Frames are taken by a plain connection made before open(), so none is missed.
        QObject::connect(m_socket.get(), &QWebSocket::textMessageReceived,
                         [this](const QString& text) {
                             m_frames.append(QJsonDocument::fromJson(text.toUtf8()).object());
                         });
        m_socket->open(url);
    }

    QWebSocket& socket() { return *m_socket; }

    bool waitConnected() {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            (void)QTest::qWaitFor(
                [&] {
                    return m_socket->state() == QAbstractSocket::ConnectedState ||
                           m_socket->state() == QAbstractSocket::UnconnectedState;
                },
                5000);
        return m_socket->state() == QAbstractSocket::ConnectedState;
    }

    void sendJson(const QJsonObject& frame) {
        m_socket->sendTextMessage(
            QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    // Sends a join and answers the "joined" or "error" frame that follows.
    QJsonObject join(const QString& token, const QString& roomId) {
        const qsizetype from = m_frames.size();
        sendJson({{"type", "join"}, {"roomId", roomId}, {"authToken", token}});
        return waitFor(
            [](const QJsonObject& frame) {
                const QString type = frame.value("type").toString();
                return type == QLatin1String("joined") || type == QLatin1String("error");
            },
            from);
    }

    // The first frame from index `from` on that matches, waiting up to 5 s; {} when none came.
    QJsonObject waitFor(const std::function<bool(const QJsonObject&)>& matches,
                        qsizetype from = 0) {
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                for (qsizetype i = from; i < m_frames.size(); ++i) {
                    if (matches(m_frames[i])) {
                        found = m_frames[i];
                        return true;
                    }
                }
                return false;
            },
            5000);
        return found;
    }

    QJsonObject waitForType(const QString& type, const QString& messageId = {},
                            qsizetype from = 0) {
        return waitFor(
            [&](const QJsonObject& frame) {
                return frame.value("type").toString() == type &&
                       (messageId.isEmpty() || frame.value("messageId").toString() == messageId);
            },
            from);
    }

    // The frames of one type received so far, in order.
    QList<QJsonObject> framesOfType(const QString& type) const {
        QList<QJsonObject> matching;
        for (const QJsonObject& frame : m_frames) {
            if (frame.value("type").toString() == type)
                matching.append(frame);
        }
        return matching;
    }

    qsizetype frameCount() const { return m_frames.size(); }

private:
    std::unique_ptr<QWebSocket> m_socket = std::make_unique<QWebSocket>();
    QList<QJsonObject> m_frames;
};
