#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

namespace zelk::test {

// One request as it arrived on the wire.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;                           // path and query, as sent
    QMap<QByteArray, QList<QByteArray>> headers; // names in lower case
    QByteArray body;

    QList<QByteArray> header(const QByteArray& name) const { return headers.value(name); }
};

// A loopback HTTP/1.1 server whose every answer is scripted by the test: canned bytes,
// silence, a reset connection or a cut-off body. Each connection serves one request.
class ScriptedHttpServer : public QObject {
public:
    enum class Action { Respond, StaySilent, Reset };
    struct Reply {
        Action action = Action::Respond;
        QByteArray raw;  // the whole response, written as is
        int delayMs = 0; // wait this long before writing it
    };
    using Script = std::function<Reply(const RecordedRequest&)>;

    explicit ScriptedHttpServer(Script script);

    QUrl baseUrl() const;
    const QList<RecordedRequest>& requests() const { return m_requests; }

    // A complete response with a Content-Length.
    static QByteArray response(int status, const QByteArray& contentType, const QByteArray& body,
                               const QByteArray& extraHeaders = {});

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    Script m_script;
    QList<RecordedRequest> m_requests;
};

} // namespace zelk::test
