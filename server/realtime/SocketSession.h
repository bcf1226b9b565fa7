#pragma once

#include "http/ApiRequest.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class QWebSocket;

namespace zelk::server {

// One realtime connection: who joined on it, which room, and the frames still waiting to be
// written. A client that stops reading is dropped once too many frames wait for it.
class SocketSession : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxQueuedFrames = 256;
    static constexpr quint64 kMaxIncomingBytes = 1024 * 1024;

    explicit SocketSession(std::unique_ptr<QWebSocket> socket, QObject* parent = nullptr);
    ~SocketSession() override;

    bool isJoined() const { return !m_roomId.isEmpty(); }
    const AuthUser& user() const { return m_user; }
    const QString& roomId() const { return m_roomId; }
    void setJoined(const AuthUser& user, const QString& roomId);
    void clearJoin();

    // Queues one JSON frame; a socket with too many frames waiting is aborted instead.
    void send(const QJsonObject& frame);
    // The same for a frame already written as JSON text (one text for many sockets).
    void sendText(const QString& frame);
    void sendError(const QString& code);

signals:
    void frameReceived(zelk::server::SocketSession* session, const QString& text);
    void unreadableFrame(zelk::server::SocketSession* session);
    // Emitted once; the session deletes itself later.
    void closed(zelk::server::SocketSession* session);

private:
    void dropWrittenFrames();
    void onDisconnected();

    std::unique_ptr<QWebSocket> m_socket;
    AuthUser m_user;
    QString m_roomId;
    // Byte sizes of the frames not yet fully written, oldest first.
    std::deque<qint64> m_frameSizes;
    qint64 m_queuedBytes = 0;
    bool m_closed = false;
};

} // namespace zelk::server
