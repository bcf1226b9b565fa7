#pragma once

#include "api/JsonBody.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>

class QNetworkRequest;
class QHttpMultiPart;

namespace zelk {

// How long a request may take to connect, and how long the response may stay silent once the
// request is out. Tests inject milliseconds.
struct ApiTimeouts {
    std::chrono::milliseconds connect{35000};
    std::chrono::milliseconds receive{45000};
};

// The app's one way to the service's REST interface. Each operation sends one request and
// resolves to the response's JSON object ({} for an empty body). A non-2xx status or a
// transport failure throws RequestFailure; a 2xx body that is not a JSON object throws
// JsonError. No retries, no cache, no state beyond the configuration.
class ZELKCORE_EXPORT ApiClient : public QObject {
    Q_OBJECT

public:
    // Name → value, sent in this order.
    using QueryParameters = QList<std::pair<QString, QString>>;

    explicit ApiClient(const QUrl& baseUrl, QObject* parent = nullptr);
    ApiClient(const QUrl& baseUrl, ApiTimeouts timeouts, QObject* parent = nullptr);
    // Cancels every request still on its way.
    ~ApiClient() override;

    // Scheme, host and port of the service; every path is appended to it.
    QUrl baseUrl() const { return m_baseUrl; }
    ApiTimeouts timeouts() const { return m_timeouts; }

    // `path` begins with "/" and has its ids already percent-encoded.
    QCoro::Task<QJsonObject> getJson(QString path, QString token,
                                     QueryParameters queryParameters = {});
    QCoro::Task<QJsonObject> postJson(QString path, std::optional<JsonBody> data = std::nullopt,
                                      QString token = {});
    // `receiveTimeout` replaces the client's receive limit for this request only.
    QCoro::Task<QJsonObject>
    putJson(QString path, JsonBody data, QString token,
            std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt);
    QCoro::Task<QJsonObject> deleteJson(QString path, QString token);
    // A multipart POST to /v1/files/upload with exactly one part, "file". An invalid
    // `mimeType` throws std::invalid_argument before anything is sent.
    QCoro::Task<QJsonObject> uploadFile(QByteArray bytes, QString fileName, QString mimeType,
                                        QString token);

private:
    // The per-call headers: "authorization: Bearer <token>" for a non-empty token, else none.
    static QList<std::pair<QByteArray, QByteArray>> headers(const QString& token);
    QNetworkRequest request(const QString& path, const QString& token,
                            const QueryParameters& queryParameters = {}) const;
    QCoro::Task<QJsonObject> exchange(QNetworkReply* reply,
                                      std::chrono::milliseconds receiveTimeout);

    QUrl m_baseUrl;
    QString m_root;
    ApiTimeouts m_timeouts;
    QNetworkAccessManager m_network;
};

} // namespace zelk
