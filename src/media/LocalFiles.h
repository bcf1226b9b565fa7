#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <stdexcept>

namespace zelk {

// A file on this computer could not be read or written; `what()` names the path and why.
class ZELKCORE_EXPORT LocalFileFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file, read on a worker thread so that a large or slow file never stalls the
// window. Throws LocalFileFailure when it is missing, not a regular file or unreadable.
ZELKCORE_EXPORT QCoro::Task<QByteArray> readLocalFile(QString path);

// Writes `bytes` to `path` on a worker thread, replacing the file only once all of it is
// written. Throws LocalFileFailure.
ZELKCORE_EXPORT QCoro::Task<> writeLocalFile(QString path, QByteArray bytes);

} // namespace zelk
