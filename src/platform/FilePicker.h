#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace zelk {

// One file the user chose.
struct ZELKCORE_EXPORT PickedFile {
    // The local path; may be empty when the picker hands over the bytes instead.
    QString path;
    // The name to show and upload under.
    QString name;
    // The type the picker reports; empty when it reports none.
    QString mimeType;
    // The content, when the picker gives it rather than a path.
    std::optional<QByteArray> bytes;
};

// The system's file, media and save dialogs. Each returns when the user has chosen or
// cancelled; an empty answer means cancelled.
class ZELKCORE_EXPORT FilePicker {
public:
    virtual ~FilePicker() = default;

    // Any number of files of any type, as paths.
    virtual QCoro::Task<QList<PickedFile>> pickFiles() = 0;
    // Any number of photos and videos.
    virtual QCoro::Task<QList<PickedFile>> pickMedia() = 0;
    // One picture, or one video; none when cancelled.
    virtual QCoro::Task<std::optional<PickedFile>> pickImage() = 0;
    virtual QCoro::Task<std::optional<PickedFile>> pickVideo() = 0;
    // Where to save a file offered as `suggestedName`; "" when cancelled.
    virtual QCoro::Task<QString> chooseSavePath(QString suggestedName) = 0;
};

} // namespace zelk
