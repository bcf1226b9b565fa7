#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zelk::server {

struct MultipartPart {
    QString name;
    std::optional<QString> fileName; // present when the part carries a file
    QByteArray contentType;          // as sent, may be empty
    QByteArray data;
};

// A small parser of multipart/form-data bodies (CRLF line ends, as HTTP clients send them).
class MultipartParser {
public:
    // The boundary of a "multipart/form-data; boundary=…" content type.
    static std::optional<QByteArray> boundaryOf(const QByteArray& contentType);
    // The parts of body, or nothing when the body is not well formed.
    static std::optional<QList<MultipartPart>> parse(const QByteArray& body,
                                                     const QByteArray& boundary);
};

} // namespace zelk::server
