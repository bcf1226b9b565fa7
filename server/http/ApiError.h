#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <exception>

namespace zelk::server {

// A request the service refuses: the HTTP status and the JSON error body the client reads.
class ApiError : public std::exception {
public:
    ApiError(int status, QJsonObject body);

    // {"error": code}
    static ApiError withCode(int status, const QString& code);
    static ApiError badRequest();
    static ApiError unauthorized();
    static ApiError forbidden();
    static ApiError notFound(const QString& code);
    // 400 {"error": {"fieldErrors": fields}}
    static ApiError fieldErrors(const QJsonObject& fields);

    int status() const { return m_status; }
    const QJsonObject& body() const { return m_body; }
    const char* what() const noexcept override { return m_text.constData(); }

private:
    int m_status;
    QJsonObject m_body;
    QByteArray m_text;
};

} // namespace zelk::server
