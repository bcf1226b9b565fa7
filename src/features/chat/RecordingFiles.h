#pragma once

#include "platform/RecordedFile.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QString>

// The files voice messages and video notes leave in the temporary folder.
namespace zelk::recording {

// Deletes the file when it is there; a failure is ignored.
ZELKCORE_EXPORT void deleteLocalDraft(const QString& path);

// The whole file; throws std::runtime_error with the reason when it cannot be read.
ZELKCORE_EXPORT QByteArray readRecordedFile(const QString& path);

} // namespace zelk::recording
