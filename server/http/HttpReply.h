#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>

namespace zelk::server {

class ApiError;

// One complete HTTP answer, written by the HTTP front end.
struct HttpReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpReply json(const QJsonObject& object, int status = 200);
    static HttpReply fromError(const ApiError& error);
    static HttpReply ok();
};

} // namespace zelk::server
