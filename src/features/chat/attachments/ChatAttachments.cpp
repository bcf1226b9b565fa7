/*
 * Turns picked, dropped, pasted or recorded files into one message per action. Picks and drops go
 * through startPick and pickAndSend, pictures through pastedPicture, and voice or video notes
 * through sendAttachment; all of them end in sendAttachments. That shows the message with local
 * files, waits for uploadAll, shows it again with the uploaded ones and then sends it. The session
 * is taken when the action begins and passed along, so one message keeps the same account
 * throughout.
 */
#include "features/chat/attachments/ChatAttachments.h"

#include "api/MessagesApi.h"
#include "core/AppContext.h"
#include "core/PendingOperation.h"
#include "core/StartDetached.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/ChatRoomController.h"
#include "features/chat/attachments/AttachmentErrorMessage.h"
#include "media/LocalFiles.h"
#include "platform/Clipboard.h"
#include "platform/FilePicker.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

#include <QCoro/QCoroFuture>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// The 8 is part of the text, so it has to change together with maxAttachmentsPerMessage.
const QString tooManyFiles = u"Можно прикрепить не больше 8 файлов"_s;

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Encodes on Qt's global thread pool, so a large picture does not hold up the window. QImage is
// implicitly shared, so passing it by value copies no pixels.
QCoro::Task<QByteArray> encodePngOffThread(QImage image) {
    auto encoding = QtConcurrent::run(encodePng, image);
    co_return co_await std::move(encoding);
}

// Dropped files, handed on as a dialog's answer.
QCoro::Task<QList<PickedFile>> alreadyPicked(QList<PickedFile> files) {
    co_return files;
}

QString pastedPicturePath() {
    // The number has the size of microseconds but moves in whole milliseconds: 1700000000123 ms
    // becomes 1700000000123000.
    const qint64 micros = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    return QDir::tempPath() + u"/pelto-image-"_s + QString::number(micros) + u".png"_s;
}

// The callback gets an index and not an item, because the uploaded form also needs the entry at
// the same position in the list of uploads.
QString encodeAttachments(const QList<PendingAttachment>& items,
                          const std::function<MessageAttachment(qsizetype)>& form) {
    QList<MessageAttachment> attachments;
    for (qsizetype i = 0; i < items.size(); ++i)
        attachments.append(form(i));
    return MessageAttachment::encodePayload(attachments);
}

} // namespace

ChatAttachments::ChatAttachments(ChatRoomController& conversation)
    : m_conversation(conversation)
    , m_picker(AppContext::current().filePicker())
    , m_clipboard(&AppContext::current().clipboard()) {}

PendingOperation* ChatAttachments::newOperation() {
    PendingOperation* operation = m_conversation.newOperation();
    // Must be connected before the caller runs the operation. The deletion is deferred because the
    // operation is still emitting this signal, and callers must not keep the pointer past its end.
    connect(operation, &PendingOperation::busyChanged, operation, [operation] {
        if (!operation->busy())
            operation->deleteLater();
    });
    return operation;
}

void ChatAttachments::showMessage(const ChatMessage& message) {
    m_conversation.messages()->upsertMessage(message);
    m_conversation.publishRoomActivity(message);
}

void ChatAttachments::pickFilesAndSendAttachments() {
    startPick([this] { return m_picker->pickFiles(); }, PickSource::Files,
              {u"Не удалось выбрать файлы: "_s, u"Не удалось прочитать выбранные файлы"_s});
}

void ChatAttachments::pickMediaAndSendAttachments() {
    startPick([this] { return m_picker->pickMedia(); }, PickSource::Media,
              {u"Не удалось выбрать медиа: "_s, u"Не удалось прочитать выбранные медиа"_s});
}

void ChatAttachments::sendDroppedFiles(const QList<QUrl>& urls) {
    QList<PickedFile> files;
    for (const QUrl& url : urls) {
        // Web links and other URLs that are not local are skipped. If nothing remains, the drop is
        // ignored without an error line.
        if (url.isLocalFile())
            files.append({.path = url.toLocalFile(), .name = {}, .mimeType = {}, .bytes = {}});
    }
    if (files.isEmpty())
        return;
    startPick([files] { return alreadyPicked(files); }, PickSource::Files,
              {u"Не удалось выбрать файлы: "_s, u"Не удалось прочитать выбранные файлы"_s});
}

void ChatAttachments::startPick(std::function<QCoro::Task<QList<PickedFile>>()> pick,
                                PickSource source, PickTexts texts) {
    const Session session = m_conversation.session();
    if (session.authToken.isEmpty())
        return;
    if (!m_picker) {
        m_conversation.setErrorText(texts.failurePrefix + u"выбор файлов здесь недоступен"_s);
        return;
    }
    PendingOperation* operation = newOperation();
    operation->run([=, this] { return pickAndSend(operation, pick, source, texts, session); },
                   [prefix = texts.failurePrefix](std::exception_ptr failure) {
                       return failureLine(prefix, failure);
                   });
}

// The parameters are taken by value so that the coroutine's frame owns them across the waits,
// after startPick has returned.
QCoro::Task<> ChatAttachments::pickAndSend(PendingOperation* operation,
                                           std::function<QCoro::Task<QList<PickedFile>>()> pick,
                                           PickSource source, PickTexts texts, Session session) {
    auto picking = operation->guard(pick());
    const QList<PickedFile> files = co_await std::move(picking);
    if (files.isEmpty())
        co_return;
    // A pick that is too large is refused whole: of 9 files none is sent. The cut in
    // sendAttachments is for callers that do not check.
    if (files.size() > maxAttachmentsPerMessage) {
        m_conversation.setErrorText(tooManyFiles);
        co_return;
    }
    auto reading = operation->guard(readPickedFiles(files, source));
    const QList<PendingAttachment> pending = co_await std::move(reading);
    // This line appears only when no file at all was read; otherwise the files that were read are
    // sent.
    if (pending.isEmpty()) {
        m_conversation.setErrorText(texts.nothingRead);
        co_return;
    }
    // Detached, so the operation ends once the files are read and does not last through the
    // upload.
    startDetached(sendAttachments(pending, session), u"sending attachments"_s);
}

bool ChatAttachments::pastePicture() {
    const QImage image = m_clipboard ? m_clipboard->image() : QImage();
    const Session session = m_conversation.session();
    // False also without a signed-in session. True means only that the paste was taken up, since
    // encoding and writing can still fail later and are reported through the operation.
    if (image.isNull() || session.authToken.isEmpty())
        return false;
    PendingOperation* operation = newOperation();
    operation->run([=, this] { return pastedPicture(operation, image, session); },
                   [](std::exception_ptr failure) {
                       return failureLine(u"Не удалось вставить картинку: "_s, failure);
                   });
    return true;
}

QCoro::Task<> ChatAttachments::pastedPicture(PendingOperation* operation, QImage image,
                                             Session session) {
    auto encoding = operation->guard(encodePngOffThread(image));
    const QByteArray png = co_await std::move(encoding);
    const QString path = pastedPicturePath();
    // The file has to exist before the message is shown, because the local form points at this
    // path.
    auto writing = operation->guard(writeLocalFile(path, png));
    co_await std::move(writing);
    const QString name = path.section(u'/', -1);
    startDetached(sendAttachments({{png, name, u"image/png"_s, path, 0}}, session),
                  u"sending a pasted picture"_s);
}

QCoro::Task<> ChatAttachments::sendAttachment(QByteArray bytes, int durationSec, QString fileName,
                                              QString kind, QString path, QString mimeType,
                                              Session session) {
    auto sending = sendAttachments({{std::move(bytes), fileName, mimeType, path, durationSec}},
                                   session, kind, true);
    co_await std::move(sending);
}

// Returns the results in the order of the items, which sendAttachments relies on when it pairs
// them by index. If an upload fails, no partial list is returned; the first failure found in item
// order is thrown.
QCoro::Task<QList<UploadedFile>> ChatAttachments::uploadAll(QList<PendingAttachment> items,
                                                            QString token) {
    // Held in this coroutine's frame, so it lives until the uploads below have been awaited.
    const MessagesApi api = m_conversation.api();
    // Every upload starts before the first is awaited; a failed one lets the others finish.
    std::vector<QCoro::Task<UploadedFile>> uploads;
    for (const PendingAttachment& item : items)
        uploads.push_back(api.uploadAttachment(item.bytes, item.fileName, item.mimeType, token));
    QList<UploadedFile> uploaded;
    std::exception_ptr firstFailure;
    for (QCoro::Task<UploadedFile>& upload : uploads) {
        try {
            uploaded.append(co_await std::move(upload));
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    co_return uploaded;
}

QCoro::Task<> ChatAttachments::sendAttachments(QList<PendingAttachment> items, Session session,
                                               QString kind, bool blockComposer) {
    // Keeps the first files and their order; with a limit of 8, a list of 10 loses the last two.
    items = items.mid(0, maxAttachmentsPerMessage);
    if (items.isEmpty())
        co_return;
    // Taken before the first wait. After each co_await it must be checked before m_conversation,
    // room or composer is used.
    QPointer self = this;
    RoomKindRules& room = *m_conversation.room();
    ChatComposer& composer = *m_conversation.composer();
    const bool botRoom = room.isCurrentBotRoom();
    ChatMessage local;
    // This one id ties together the local message, its uploaded version, the failed mark and the
    // final signal.
    local.messageId = ChatMessage::newMessageId();
    local.roomId = m_conversation.roomId();
    local.senderId = session.userId;
    local.senderDeviceId = session.deviceId;
    local.ciphertext = encodeAttachments(items, [&](qsizetype i) { return items[i].localForm(); });
    local.sentAt = ChatMessage::currentSentAt();
    local.kind = kind;
    local.deliveryStatus = room.deliveryStatusForOutgoing();
    local.topicId = room.topicIdForOutgoing();
    // Read here because the composer's reply is cleared further down, before the upload starts.
    local.replyTo = composer.replyingTo();
    local.isPending = !botRoom;

    if (blockComposer)
        composer.setSending(true);
    m_conversation.setErrorText({});
    showMessage(local);
    composer.setReplyingTo(std::nullopt);
    room.setBotReplyPending(botRoom);
    emit m_conversation.scrollToBottomRequested(true, false);

    bool sent = false;
    try {
        auto uploading = uploadAll(items, session.authToken);
        const QList<UploadedFile> uploaded = co_await std::move(uploading);
        if (!self)
            co_return;
        // Copied from the local message, so id, time, topic and reply stay the same while the
        // local paths give way to uploaded URLs.
        ChatMessage settled = local.copyWith(
            {.ciphertext = encodeAttachments(
                 items, [&](qsizetype i) { return items[i].uploadedForm(uploaded[i]); }),
             .isPending = false,
             .hasSendError = false});
        showMessage(settled);
        auto handing = m_conversation.operations()->sendMessageReliably(settled, session);
        co_await std::move(handing);
        if (!self)
            co_return;
        m_conversation.refreshInbox();
        sent = true;
    } catch (...) {
        if (!self)
            co_return;
        // Failures of both the upload and the send end up here, so the caller's task finishes
        // normally.
        m_conversation.setErrorText(
            attachmentErrorMessage(kind, items.size(), std::current_exception()));
        room.setBotReplyPending(false);
        m_conversation.operations()->markSendFailed(local.messageId);
    }
    // Takes the state of the conversation's own sending and not plain false, so a send still under
    // way keeps the composer blocked.
    if (blockComposer)
        composer.setSending(m_conversation.operations()->sending()->busy());
    // Emitted after success and failure alike, but not for an empty list or once this object is
    // gone.
    emit attachmentsSettled(local.messageId, sent);
}

} // namespace zelk
