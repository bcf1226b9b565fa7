#pragma once

#include "core/Session.h"
#include "features/chat/attachments/PendingAttachment.h"
#include "features/chat/attachments/PickedFileReading.h"
#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <functional>

namespace zelk {

class ChatRoomController;
class Clipboard;
class FilePicker;
class PendingOperation;

// The files of an open conversation: picking photos, videos and files (also dropped files
// and pasted pictures), reading them off the window's thread, showing the message at once
// with the local files, uploading every file at the same time, then sending one message whose
// text is the attachments payload. A message carries at most 8 files; each pick, drop or
// paste becomes its own message.
class ZELKCORE_EXPORT ChatAttachments : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")

public:
    // Takes the file dialogs and the clipboard of the current composition root.
    explicit ChatAttachments(ChatRoomController& conversation);

    // The composer's file and media actions (`_pickFilesAndSendAttachments`,
    // `_pickMediaAndSendAttachments`).
    Q_INVOKABLE void pickFilesAndSendAttachments();
    Q_INVOKABLE void pickMediaAndSendAttachments();
    // Files dropped on the conversation: the same as files picked in the file dialog.
    Q_INVOKABLE void sendDroppedFiles(const QList<QUrl>& urls);
    // Ctrl+V: the picture on the clipboard, saved as a PNG file and sent as one picked file.
    // False when the clipboard holds no picture (the text field pastes text itself).
    Q_INVOKABLE bool pastePicture();

    // Sends one file as a message of its own, for voice messages (`kind` "audio") and video
    // notes ("video_note"): the local copy shows at once from `path`, the composer sends
    // nothing until the upload and the send are over. A failure never escapes: it becomes
    // the conversation's line ("Не удалось отправить голосовое: …") and the message stays in
    // the list marked failed. The task ends when the message is sent or has failed.
    QCoro::Task<> sendAttachment(QByteArray bytes, int durationSec, QString fileName, QString kind,
                                 QString path, QString mimeType, Session session);

    // Sends up to the first 8 files as one message (`_sendAttachments`).
    QCoro::Task<> sendAttachments(QList<PendingAttachment> items, Session session,
                                  QString kind = QStringLiteral("file"),
                                  bool blockComposer = false);

signals:
    // A message went out or failed; for tests and the screen.
    void attachmentsSettled(const QString& messageId, bool sent);

private:
    struct PickTexts {
        QString failurePrefix;
        QString nothingRead;
    };

    void startPick(std::function<QCoro::Task<QList<PickedFile>>()> pick, PickSource source,
                   PickTexts texts);
    QCoro::Task<> pickAndSend(PendingOperation* operation,
                              std::function<QCoro::Task<QList<PickedFile>>()> pick,
                              PickSource source, PickTexts texts, Session session);
    QCoro::Task<> pastedPicture(PendingOperation* operation, QImage image, Session session);
    QCoro::Task<QList<UploadedFile>> uploadAll(QList<PendingAttachment> items, QString token);
    void showMessage(const ChatMessage& message);
    // A pick's own operation, gone when it ends, so that picks never wait for each other.
    PendingOperation* newOperation();

    ChatRoomController& m_conversation;
    FilePicker* m_picker;
    Clipboard* m_clipboard;
};

} // namespace zelk
