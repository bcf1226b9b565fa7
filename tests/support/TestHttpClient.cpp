/*
 * Sends a request and blocks the caller until the reply finishes or 30 seconds pass. The verb
 * methods only choose method and body and forward to send(), which waits in a nested event loop
 * and copies the result out before the reply is released.
 */
#include "TestHttpClient.h"

#include <QBuffer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTimer>

namespace zelk::test {

QJsonObject HttpResult::json() const {
    // Invalid JSON and a top-level array both give an empty object.
    return QJsonDocument::fromJson(body).object();
}

QByteArray HttpResult::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestHttpClient::TestHttpClient(QUrl baseUrl)
    : m_baseUrl(std::move(baseUrl)) {}

HttpResult TestHttpClient::send(const QByteArray& method, const QString& path,
                                const QByteArray& body, const QString& token,
                                const QList<QPair<QByteArray, QByteArray>>& headers) {
    QNetworkRequest request(QUrl(m_baseUrl.toString() + path, QUrl::StrictMode));
    // A redirect is returned to the test as it is, not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("authorization", "Bearer " + token.toLatin1());
    // Set last, so a caller's header replaces the content type or authorization from above.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    QBuffer* payload = new QBuffer;
    payload->setData(body);
    QNetworkReply* reply = m_network.sendCustomRequest(request, method, payload);
    // The buffer must live as long as the upload, so the reply owns it and deletes it with itself.
    payload->setParent(reply);

    QEventLoop loop;
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Entering the loop after the reply has finished would wait for the timer.
    if (!reply->isFinished())
        loop.exec();

    HttpResult result;
    // Without a response the attribute is missing and toInt() gives 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    // Stops a request that ran into the time limit; the body and headers have been copied by now.
    reply->abort();
    reply->deleteLater();
    return result;
}

HttpResult TestHttpClient::get(const QString& path, const QString& token) {
    return send("GET", path, {}, token);
}

HttpResult TestHttpClient::postJson(const QString& path, const QJsonObject& body,
                                    const QString& token) {
    // Even an empty object is sent as "{}", so the JSON content type is set.
    return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
}

HttpResult TestHttpClient::putJson(const QString& path, const QJsonObject& body,
                                   const QString& token) {
    return send("PUT", path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
}

HttpResult TestHttpClient::deleteResource(const QString& path, const QString& token) {
    return send("DELETE", path, {}, token);
}

} // namespace zelk::test
