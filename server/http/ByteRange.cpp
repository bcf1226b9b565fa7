/*
 * Reads one byte range into inclusive positions within a resource of known size. Text it can't
 * parse, several ranges at once, or an end before the start give the default Whole. A readable
 * range with no bytes to send gives Unsatisfiable.
 */
#include "http/ByteRange.h"

namespace zelk::server {

namespace {

bool readNumber(const QByteArray& text, qint64* value) {
    if (text.isEmpty())
        return false;
    // toLongLong alone would also take a sign or surrounding spaces, so only digits get that far;
    // its ok flag then catches overflow.
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

} // namespace

ByteRange ByteRange::fromHeader(const QByteArray& header, qint64 size) {
    const QByteArray spec = header.trimmed();
    if (!spec.startsWith("bytes=") || spec.contains(','))
        return {};
    const QByteArray range = spec.mid(6).trimmed();
    const qsizetype dash = range.indexOf('-');
    if (dash < 0)
        return {};
    const QByteArray start = range.left(dash).trimmed();
    const QByteArray end = range.mid(dash + 1).trimmed();

    qint64 first = 0;
    qint64 last = 0;
    if (start.isEmpty()) {
        qint64 suffix = 0;
        if (!readNumber(end, &suffix))
            return {};
        if (suffix == 0 || size == 0)
            return {Kind::Unsatisfiable, 0, 0};
        // With size 1000, "bytes=-200" gives 800..999, and "bytes=-5000" is cut to 0..999.
        return {Kind::Partial, qMax<qint64>(0, size - suffix), size - 1};
    }
    if (!readNumber(start, &first))
        return {};
    if (end.isEmpty()) {
        last = size - 1;
    } else if (!readNumber(end, &last) || last < first) {
        return {};
    }
    // Also catches an empty resource, where an open end has just made last -1.
    if (first >= size)
        return {Kind::Unsatisfiable, 0, 0};
    return {Kind::Partial, first, qMin(last, size - 1)};
}

} // namespace zelk::server
