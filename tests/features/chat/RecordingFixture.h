#pragma once

#include "features/chat/RecordingLinks.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <stdexcept>

namespace zelk::test {

// The types of the names recordings get.
inline QString guessMimeType(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".mov"), Qt::CaseInsensitive))
        return QStringLiteral("video/quicktime");
    if (fileName.endsWith(QStringLiteral(".mp4"), Qt::CaseInsensitive))
        return QStringLiteral("video/mp4");
    return QStringLiteral("application/octet-stream");
}

// What a recording reaches of its conversation, kept where a test can read it: the error
// line, the attachments sent, a clock the test moves, and a temporary folder of its own.
struct RecordingFixture {
    QTemporaryDir folder;
    QString errorText;
    QList<RecordedAttachment> sent;
    bool isSending = false;
    Session session = [] {
        Session signedIn;
        signedIn.authToken = QStringLiteral("token");
        return signedIn;
    }();
    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(3, 0), Qt::UTC);
    // When set, sending fails with this text.
    std::optional<QString> sendFailure;

    RecordingLinks links() {
        return {
            .session = [this] { return session; },
            .isSending = [this] { return isSending; },
            .setErrorText = [this](const QString& text) { errorText = text; },
            .sendAttachment = [this](RecordedAttachment attachment, Session) -> QCoro::Task<> {
                if (sendFailure)
                    throw std::runtime_error(sendFailure->toStdString());
                sent.append(std::move(attachment));
                co_return;
            },
            .prepareVideoForUpload = [](QString name, QString type,
                                        QString path) -> QCoro::Task<RecordedAttachment> {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    throw std::runtime_error(file.errorString().toStdString());
                co_return RecordedAttachment{.bytes = file.readAll(),
                                             .fileName = name,
                                             .kind = {},
                                             .path = path,
                                             .mimeType = type};
            },
            .guessMimeType = guessMimeType,
            .now = [this] { return now; },
            .temporaryFolder = folder.path(),
        };
    }

    // The files left in the temporary folder.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }
};

} // namespace zelk::test
