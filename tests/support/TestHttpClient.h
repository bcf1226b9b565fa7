#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QUrl>

namespace zelk::test {

// One finished HTTP exchange.
struct HttpResult {
    int status = 0; // 0 when no response arrived
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The body as a JSON object (empty when it is not one).
    QJsonObject json() const;
    QByteArray header(const QByteArray& name) const;
};

// A plain HTTP client for tests: each call sends one request and waits for its answer in a
// local event loop (at most 30 s), so an in-process server on the same thread keeps serving.
class TestHttpClient {
public:
    explicit TestHttpClient(QUrl baseUrl);

    void setBaseUrl(const QUrl& baseUrl) { m_baseUrl = baseUrl; }

    // path may carry a query ("/v1/x?limit=5") and must be already percent-encoded.
    HttpResult send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                    const QString& token = {},
                    const QList<QPair<QByteArray, QByteArray>>& headers = {});
    HttpResult get(const QString& path, const QString& token = {});
    HttpResult postJson(const QString& path, const QJsonObject& body, const QString& token = {});
    HttpResult putJson(const QString& path, const QJsonObject& body, const QString& token = {});
    HttpResult deleteResource(const QString& path, const QString& token = {});

private:
    QUrl m_baseUrl;
    QNetworkAccessManager m_network;
};

} // namespace zelk::test
