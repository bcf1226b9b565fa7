#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

namespace zelk::server {

// The signed-in caller behind a bearer token.
struct AuthUser {
    QString userId;
    QString deviceId;
};

// A request as the route handlers see it: copyable, detached from the socket.
struct ApiRequest {
    QByteArray method;
    // Path parameters in pattern order, percent-decoded.
    QStringList args;
    QUrlQuery query;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    AuthUser caller;

    // Header value by case-insensitive name; empty when absent.
    QByteArray header(QByteArrayView name) const;
    // The body as a JSON object; an empty body is an empty object. Anything else is bad_request.
    QJsonObject jsonObject() const;
    // A query parameter read as an integer in [minimum, maximum], or fallback when absent.
    int queryInt(const QString& name, int fallback, int minimum, int maximum) const;
    QString queryText(const QString& name) const;
};

} // namespace zelk::server
