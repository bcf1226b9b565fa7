/*
 * Sends HTTP requests to the service and turns each answer into a JSON object or an exception. The
 * public operations build their request with request(), pass the reply to exchange() and resolve
 * to what it returns. exchange() owns the reply, waits for it under the two time limits, then
 * sorts the outcome in a fixed order: expired limit, status outside 200 to 299, successful body,
 * transport error. The operations share only the network access and the settings given at
 * construction, so several can be on their way at once.
 */
#include "api/ApiClient.h"

#include "api/ExchangeFailures.h"
#include "api/MediaType.h"
#include "api/ReplyDeadline.h"
#include "api/RequestFailure.h"
#include "models/JsonError.h"

#include <QCoro/QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <stdexcept>

namespace zelk {

Q_LOGGING_CATEGORY(lcApi, "zelk.api")

using namespace Qt::StringLiterals;

namespace {

struct ReplyDeleter {
    // The coroutine holding the reply may be resumed from inside the reply's own finished signal,
    // so deletion waits for the event loop instead of destroying the sender while it is emitting.
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// A body declared as JSON is decoded; any other body stays text.
QJsonValue decodeBody(const QNetworkReply& reply, const QByteArray& bytes, bool* isJson = nullptr) {
    // Undefined stands for an empty body and stays distinct from a JSON null, which decodes to
    // Null.
    if (bytes.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    const QString contentType = reply.header(QNetworkRequest::ContentTypeHeader).toString();
    if (MediaType::isJson(contentType)) {
        QJsonParseError error;
        // Bare values are wrapped so that "42" or "\"x\"" decode as well.
        const QJsonDocument document = QJsonDocument::fromJson("[" + bytes + "]", &error);
        // The size check rejects text that is valid only because of the wrapping: "1,2" becomes an
        // array of two and a blank body an array of none. Both fall through and are returned as
        // text, with isJson left untouched.
        if (error.error == QJsonParseError::NoError && document.array().size() == 1) {
            if (isJson)
                *isJson = true;
            return document.array().first();
        }
    }
    return QString::fromUtf8(bytes);
}

// An empty body gives {}. For other non-objects isJson picks the message: "[1]" declared as JSON
// decodes but is no object, while a truncated "[1" fails to decode, comes back as text and is
// reported as not JSON.
QJsonObject successBody(const QNetworkReply& reply, const QByteArray& bytes) {
    bool isJson = false;
    const QJsonValue body = decodeBody(reply, bytes, &isJson);
    if (body.isUndefined())
        return {};
    if (body.isObject())
        return body.toObject();
    throw JsonError(isJson ? u"Ответ сервера не объект JSON"_s : u"Ответ сервера не JSON"_s);
}

// The file name of a form part, escaped the way browsers do so it cannot end the header.
QByteArray quotedFileName(const QString& fileName) {
    // For example, a"b.txt becomes "a%22b.txt" with the outer quotes added. A percent sign already
    // in the name is left as it is.
    QByteArray name = fileName.toUtf8();
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + name + '"';
}

} // namespace

ApiClient::ApiClient(const QUrl& baseUrl, QObject* parent)
    : ApiClient(baseUrl, ApiTimeouts{}, parent) {}

ApiClient::ApiClient(const QUrl& baseUrl, ApiTimeouts timeouts, QObject* parent)
    : QObject(parent)
    , m_baseUrl(baseUrl)
    , m_root(baseUrl.toString(QUrl::FullyEncoded | QUrl::StripTrailingSlash))
    , m_timeouts(timeouts) {
    // The default for requests without a token: redirects are followed, except from https to http.
    // request() sets a narrower policy when there is a token.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QList<std::pair<QByteArray, QByteArray>> ApiClient::headers(const QString& token) {
    if (token.isEmpty())
        return {};
    return {{"authorization", "Bearer " + token.toUtf8()}};
}

QNetworkRequest ApiClient::request(const QString& path, const QString& token,
                                   const QueryParameters& queryParameters) const {
    QUrl url(m_root + path, QUrl::StrictMode);
    if (!queryParameters.isEmpty()) {
        QByteArray query;
        // Names and values are encoded separately, before the separators are added, so an "&" or
        // "=" inside a value cannot split it: q with "a b&c" becomes q=a%20b%26c.
        for (const auto& [name, value] : queryParameters) {
            if (!query.isEmpty())
                query += '&';
            query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const auto perCall = headers(token);
    for (const auto& [name, value] : perCall)
        request.setRawHeader(name, value);
    // The token goes only where the request was sent: a redirect to another origin is not
    // followed with it.
    if (!perCall.isEmpty())
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

// A request still on its way ends as cancelled, so whatever awaits it finishes (and frees its
// coroutine frames) instead of waiting for an answer that the deleted network access would
// never deliver.
ApiClient::~ApiClient() {
    // The network access is the parent of the replies it creates, so its direct children are the
    // requests to cancel. abort() emits finished at once, which can resume the waiting coroutine
    // inside this loop; the reply is released with deleteLater(), so its pointer stays valid here.
    const auto replies = m_network.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply* reply : replies) {
        if (reply->isRunning())
            reply->abort();
    }
}

QCoro::Task<QJsonObject> ApiClient::getJson(QString path, QString token,
                                            QueryParameters queryParameters) {
    auto answer =
        exchange(m_network.get(request(path, token, queryParameters)), m_timeouts.receive);
    co_return co_await std::move(answer);
}

QCoro::Task<QJsonObject> ApiClient::postJson(QString path, std::optional<JsonBody> data,
                                             QString token) {
    // Without data the POST goes out with an empty body.
    const QByteArray body = data ? data->bytes() : QByteArray();
    auto answer = exchange(m_network.post(request(path, token), body), m_timeouts.receive);
    co_return co_await std::move(answer);
}

QCoro::Task<QJsonObject>
ApiClient::putJson(QString path, JsonBody data, QString token,
                   std::optional<std::chrono::milliseconds> receiveTimeout) {
    auto answer = exchange(m_network.put(request(path, token), data.bytes()),
                           receiveTimeout.value_or(m_timeouts.receive));
    co_return co_await std::move(answer);
}

QCoro::Task<QJsonObject> ApiClient::deleteJson(QString path, QString token) {
    auto answer = exchange(m_network.deleteResource(request(path, token)), m_timeouts.receive);
    co_return co_await std::move(answer);
}

QCoro::Task<QJsonObject> ApiClient::uploadFile(QByteArray bytes, QString fileName, QString mimeType,
                                               QString token) {
    // Thrown inside a coroutine, so the caller receives it on awaiting the task.
    if (!MediaType::isValid(mimeType))
        throw std::invalid_argument("Неверный тип файла: " + mimeType.toStdString());

    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      "form-data; name=\"file\"; filename=" + quotedFileName(fileName));
    part.setRawHeader("Content-Type", mimeType.toUtf8());
    part.setBody(bytes);
    multipart->append(part);

    QNetworkRequest upload = request(u"/v1/files/upload"_s, token);
    // The multipart type with its boundary replaces the JSON content type.
    upload.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
    QNetworkReply* reply = m_network.post(upload, multipart.get());
    // The multipart must live until the upload ends, so the reply becomes its owner. Until post()
    // returns, the unique_ptr still frees it if something throws.
    multipart.release()->setParent(reply);
    auto answer = exchange(reply, m_timeouts.receive);
    co_return co_await std::move(answer);
}

QCoro::Task<QJsonObject> ApiClient::exchange(QNetworkReply* sent,
                                             std::chrono::milliseconds receiveTimeout) {
    // Declared before the deadline, so the deadline is destroyed first and never outlives the
    // reply it watches.
    const std::unique_ptr<QNetworkReply, ReplyDeleter> reply(sent);
    const ReplyDeadline deadline(reply.get(), m_timeouts.connect, receiveTimeout);
    QNetworkReply* const finished = reply.get();
    co_await finished;

    // Paths carry ids only; tokens travel in headers and never reach the log.
    const QString where = reply->url().path();
    // Asked before the status and the reply's own error, so that an expired limit is reported as a
    // timeout whatever else the reply holds.
    if (const auto kind = deadline.expired()) {
        qCInfo(lcApi) << where << RequestFailure::kindName(*kind);
        throw timeoutFailure(*kind, deadline.limitOf(*kind));
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A valid status means that an HTTP answer arrived. It is judged before error(), because Qt
    // also reports 4xx and 5xx answers as errors, and going by those would lose the code and the
    // body.
    if (status.isValid()) {
        const int code = status.toInt();
        const QByteArray bytes = reply->readAll();
        if (code < 200 || code > 299) {
            qCInfo(lcApi) << where << "status" << code;
            throw badResponseFailure(code, decodeBody(*reply, bytes));
        }
        // A 2xx status can still come with an error, such as a connection lost midway through the
        // body. That case falls through to the transport failure, so a partial body is not
        // decoded.
        if (reply->error() == QNetworkReply::NoError)
            co_return successBody(*reply, bytes);
    }
    const RequestFailure failure = transportFailure(reply->error(), reply->errorString());
    qCInfo(lcApi) << where << failure.toString();
    throw failure;
}

} // namespace zelk
