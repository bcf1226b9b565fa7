/*
 * Cuts a multipart body held in memory into its parts. The caller first gets the boundary from the
 * content type with boundaryOf(), then passes it to parse(), which walks from delimiter to
 * delimiter and hands the bytes between them to parsePart(). Both header kinds go through
 * headerParameters(). One malformed part makes the whole parse fail, so a caller never gets a
 * partial list.
 */
#include "http/MultipartParser.h"

#include <QUrl>

namespace zelk::server {

namespace {

constexpr qsizetype kMaxBoundaryLength = 70;

// Splits "value; key=val; key2=\"quoted\"" into its parameters (keys lower-cased).
QList<QPair<QByteArray, QByteArray>> headerParameters(const QByteArray& header) {
    QList<QPair<QByteArray, QByteArray>> parameters;
    // What stands before the first semicolon is the header's main value and is skipped. Without a
    // semicolon the list is empty.
    qsizetype position = header.indexOf(';');
    while (position >= 0 && position < header.size()) {
        ++position;
        while (position < header.size() && (header[position] == ' ' || header[position] == '\t'))
            ++position;
        const qsizetype equals = header.indexOf('=', position);
        if (equals < 0)
            break;
        const QByteArray key = header.mid(position, equals - position).trimmed().toLower();
        QByteArray value;
        position = equals + 1;
        if (position < header.size() && header[position] == '"') {
            ++position;
            while (position < header.size() && header[position] != '"') {
                // A backslash makes the next character literal, so an escaped quote doesn't end
                // the value: "a\"b" gives a"b.
                if (header[position] == '\\' && position + 1 < header.size())
                    ++position;
                value.append(header[position++]);
            }
            // Goes on from the closing quote, so semicolons inside the quotes don't split the
            // value. With no further semicolon position becomes -1, which ends the loop.
            position = header.indexOf(';', position);
        } else {
            const qsizetype end = header.indexOf(';', position);
            // A length of -1 makes mid() take the rest of the header.
            value = header.mid(position, end < 0 ? -1 : end - position).trimmed();
            position = end;
        }
        parameters.append({key, value});
    }
    return parameters;
}

// Returns the first match when a key is repeated. Names were lower-cased while parsing, so key
// must be given in lower case.
std::optional<QByteArray> parameter(const QList<QPair<QByteArray, QByteArray>>& parameters,
                                    const QByteArray& key) {
    for (const auto& [name, value] : parameters) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

// filename*=UTF-8''percent-encoded (RFC 5987) wins over filename="…".
std::optional<QString> fileNameOf(const QList<QPair<QByteArray, QByteArray>>& parameters) {
    if (const auto extended = parameter(parameters, "filename*")) {
        // In "UTF-8''a%20b.txt" the quotes are at 5, so decoding starts at 7 and gives "a b.txt".
        // Another charset falls through to the plain file name.
        const qsizetype quote = extended->indexOf("''");
        if (quote >= 0 && extended->left(quote).toLower() == "utf-8")
            return QUrl::fromPercentEncoding(extended->mid(quote + 2));
    }
    if (const auto plain = parameter(parameters, "filename"))
        return QString::fromUtf8(*plain);
    return std::nullopt;
}

std::optional<MultipartPart> parsePart(const QByteArray& raw) {
    // The first blank line ends the headers; later ones belong to the data.
    const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    MultipartPart part;
    part.data = raw.mid(headerEnd + 4);
    bool hasDisposition = false;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    for (const QByteArray& line : raw.left(headerEnd).split('\n')) {
        const QByteArray header = line.trimmed();
        const qsizetype colon = header.indexOf(':');
        // Lines without a colon, or with nothing before it, are skipped and don't fail the part.
        if (colon <= 0)
            continue;
        const QByteArray name = header.left(colon).trimmed().toLower();
        const QByteArray value = header.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            if (!value.toLower().startsWith("form-data"))
                return std::nullopt;
            const auto parameters = headerParameters(value);
            part.name = QString::fromUtf8(parameter(parameters, "name").value_or(QByteArray()));
            part.fileName = fileNameOf(parameters);
            hasDisposition = true;
        } else if (name == "content-type") {
            part.contentType = value;
        }
    }
    // The form field's name comes from this header, so a part without it is refused. A header that
    // merely lacks a name is accepted with an empty one.
    if (!hasDisposition)
        return std::nullopt;
    return part;
}

} // namespace

std::optional<QByteArray> MultipartParser::boundaryOf(const QByteArray& contentType) {
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const std::optional<QByteArray> boundary = parameter(headerParameters(contentType), "boundary");
    // With an empty boundary, every line of data starting with "--" would count as a delimiter.
    if (!boundary || boundary->isEmpty() || boundary->size() > kMaxBoundaryLength)
        return std::nullopt;
    return boundary;
}

std::optional<QList<MultipartPart>> MultipartParser::parse(const QByteArray& body,
                                                           const QByteArray& boundary) {
    const QByteArray delimiter = "--" + boundary;
    // The line break before a delimiter belongs to the delimiter, so it doesn't end up in the
    // part's data.
    const QByteArray separator = "\r\n" + delimiter;

    // The first delimiter opens the body; a preamble before it is ignored.
    qsizetype position = 0;
    if (body.startsWith(delimiter)) {
        position = delimiter.size();
    } else {
        const qsizetype first = body.indexOf(separator);
        if (first < 0)
            return std::nullopt;
        position = first + separator.size();
    }

    QList<MultipartPart> parts;
    // At the top of each round position is just past a delimiter. Take boundary X and the body
    // "--X\r\nH\r\n\r\nhi\r\n--X--", where H stands for the headers: position is 3, the part runs
    // from 5 to 12, and position moves to 17, where "--" ends the loop.
    while (true) {
        // A body that closes at once gives an empty list, which is not the same as the failure
        // value. Bytes after the closing delimiter are ignored.
        if (body.mid(position, 2) == "--")
            return parts; // closing delimiter
        // Only a line break may follow a delimiter that opens a part.
        if (body.mid(position, 2) != "\r\n")
            return std::nullopt;
        position += 2;
        const qsizetype next = body.indexOf(separator, position);
        if (next < 0)
            return std::nullopt; // no closing delimiter
        std::optional<MultipartPart> part = parsePart(body.mid(position, next - position));
        if (!part)
            return std::nullopt;
        parts.append(std::move(*part));
        position = next + separator.size();
    }
}

} // namespace zelk::server
