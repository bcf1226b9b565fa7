#pragma once

#include "core/Session.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QString>

#include <functional>

namespace zelk {

// One recorded file on its way out as an attachment of `kind` ("audio", "video_note").
struct RecordedAttachment {
    QByteArray bytes;
    int durationSec = 0;
    QString fileName;
    QString kind;
    QString path;
    QString mimeType;
};

// What the voice and video-note recordings reach of their conversation; the conversation
// fills it in, tests give their own.
struct RecordingLinks {
    std::function<Session()> session;
    // A text send, an edit save, a forward or an attachment send runs.
    std::function<bool()> isSending;
    // The one line under the list; "" clears it.
    std::function<void(const QString&)> setErrorText;
    // Sends one file as a message with the composer blocked; reports its own failures.
    std::function<QCoro::Task<>(RecordedAttachment, Session)> sendAttachment;
    // The video as it is uploaded: bytes, name, MIME type, path and, when known, length
    // (`optimizeVideoForUpload`); throws when the file cannot be read.
    std::function<QCoro::Task<RecordedAttachment>(QString fileName, QString mimeType, QString path)>
        prepareVideoForUpload;
    // The MIME type a file name suggests (`_guessMimeType`).
    std::function<QString(const QString& fileName)> guessMimeType;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    QString temporaryFolder = QDir::tempPath();
};

} // namespace zelk
