#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace zelk::server {

// The part of a resource that a "Range" header asks for.
struct ByteRange {
    enum class Kind {
        Whole,        // no header, or one the service does not serve in part (ignored)
        Partial,      // bytes first..last (inclusive)
        Unsatisfiable // starts at or after the end: 416
    };

    Kind kind = Kind::Whole;
    qint64 first = 0;
    qint64 last = 0;

    qint64 length() const { return last - first + 1; }

    // Reads one "bytes=a-b", "bytes=a-" or "bytes=-n" range against a resource of size bytes.
    static ByteRange fromHeader(const QByteArray& header, qint64 size);
};

} // namespace zelk::server
