/*
 * Loads a profile's wall, keeps its reactions live and publishes text, pictures, videos and voice
 * recordings to it. ensureWallLoaded finds or opens the wall room, fills m_posts and then joins
 * the room's realtime feed. Publishing needs that room: a local post enters the list first, is
 * then sent, and on failure is withdrawn or marked. Files of every kind meet in
 * sendWallAttachment. Loading and publishing are separate pending operations sharing one error
 * line. Failure handlers in the coroutines test a QPointer first, since the wall may be gone by
 * then.
 */
#include "features/profile/ProfileWall.h"

#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "api/RoomsApi.h"
#include "core/AppContext.h"
#include "core/PendingOperation.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/TaskDeadline.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/attachments/PickedFileReading.h"
#include "media/VideoUpload.h"
#include "platform/FilePicker.h"
#include "realtime/ChatRealtimeClient.h"
#include "realtime/MessageReactionsUpdate.h"

#include <QCoro/QCoroTimer>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

const QString tooLargeText = u"Файл слишком большой. Видео автоматически ужимаются до 480p, но "
                             u"этот файл всё равно не удалось загрузить."_s;

QString fileFailureLine(std::exception_ptr failure) {
    const QString text = failureText(failure);
    // 413 is the HTTP status for a request body that is too large. Either form gives the fixed
    // explanation; other failures keep their own text after the prefix.
    if (text.contains(u"413"_s) || text.contains(u"file_too_large"_s))
        return tooLargeText;
    return u"Не удалось опубликовать файл: "_s + text;
}

// The wall's voice posts: named apart from a conversation's voice messages, with the level read
// less often and on a wider scale.
VoiceNoteFormat wallVoiceFormat() {
    return {.namePrefix = u"wall-voice-"_s,
            .levelInterval = std::chrono::milliseconds(180),
            .levelFromDbfs = wall::wallRecordingLevel,
            .startLevel = 0.08};
}

// A finished recording goes out like any file; the wall's publication reports its own failures.
QCoro::Task<> publishRecording(QPointer<ProfileWall> wall, RecordedAttachment file) {
    // A wall destroyed in the meantime drops the recording. sendWallAttachment just starts the
    // publication, so this task ends before the upload does.
    if (wall)
        wall->sendWallAttachment({.bytes = std::move(file.bytes),
                                  .fileName = file.fileName,
                                  .kind = file.kind,
                                  .localPath = file.path,
                                  .mimeType = file.mimeType,
                                  .durationSec = file.durationSec});
    co_return;
}

// Sends a post, giving up after the wall's limit.
QCoro::Task<> sendWithin(MessagesApi api, ChatMessage post, Session session) {
    // The local post's id and time go with the request, so the sent message carries the same id as
    // the one already in the list. The arguments are held by value in the coroutine's frame for as
    // long as the send takes.
    auto sending =
        api.sendMessage(post.ciphertext, post.kind, post.roomId, session.deviceId, session.userId,
                        session.authToken, {.messageId = post.messageId, .sentAt = post.sentAt});
    auto limited = awaitWithin(std::move(sending), ProfileWall::sendLimit);
    // A false result becomes an exception, so callers handle running out of time in the same catch
    // block as a refused send.
    if (!co_await std::move(limited))
        throw std::runtime_error("timeout");
}

} // namespace

ProfileWall::ProfileWall(QObject* parent)
    : QObject(parent)
    , m_context(AppContext::current())
    , m_apiClient(m_context.apiClientProvider())
    , m_session(m_context.sessionProvider())
    , m_filePicker(m_context.filePicker())
    , m_wallRealtimeClient(std::make_unique<ChatRealtimeClient>(m_apiClient))
    , m_loading(newOperation())
    , m_publishing(newOperation())
    , m_voice(m_context.audioRecorders().createAudioRecorder(), voiceLinks(), wallVoiceFormat()) {
    // Text, files and recordings all publish through m_publishing, so its busy flag alone stands
    // for wallSending.
    connect(m_publishing, &PendingOperation::busyChanged, this, &ProfileWall::wallSendingChanged);
    connect(m_wallRealtimeClient.get(), &ChatRealtimeClient::reactions, this,
            &ProfileWall::applyReactions);
}

// The realtime client's destruction closes its socket, which leaves the wall room; the voice
// recorder's drops a recording still running with its file.
ProfileWall::~ProfileWall() = default;

bool ProfileWall::wallSending() const {
    return m_publishing->busy();
}

Session ProfileWall::session() const {
    return m_session ? m_session->state() : Session();
}

// The links read the wall's state when they are called, not when they are made, so the recorder
// sees the current session and sending flag. The session passed to sendAttachment is unused,
// because sendWallAttachment takes the current one itself.
RecordingLinks ProfileWall::voiceLinks() {
    return {
        .session = [this] { return session(); },
        .isSending = [this] { return wallSending(); },
        .setErrorText = [this](const QString& text) { setWallError(text); },
        .sendAttachment = [this](RecordedAttachment file,
                                 Session) { return publishRecording(this, std::move(file)); },
        .prepareVideoForUpload = {},
        .guessMimeType = wall::guessWallMimeType,
    };
}

PendingOperation* ProfileWall::newOperation() {
    auto* operation = new PendingOperation(this);
    connect(operation, &PendingOperation::errorTextChanged, this, [this, operation] {
        // Empty texts are not passed on. Otherwise one operation clearing its own error would also
        // wipe a line set by the other, by a reaction or by the recorder; the wall clears the line
        // itself when a new post starts.
        if (!operation->errorText().isEmpty())
            setWallError(operation->errorText());
    });
    return operation;
}

void ProfileWall::setWallError(const QString& text) {
    if (m_wallError == text)
        return;
    m_wallError = text;
    emit wallErrorChanged();
}

void ProfileWall::setComposerText(const QString& text) {
    // Writing back the same text emits nothing, so a field bound both ways does not set off a
    // round of signals.
    if (m_composerText == text)
        return;
    m_composerText = text;
    emit composerTextChanged();
}

// Loading

void ProfileWall::ensureWallLoaded(const Profile& profile, const QString& roomId) {
    // Callers may repeat this freely: a known room, a finished load or one under way makes it a
    // no-op. A failed load also counts as finished, because loadWall clears m_wallLoading then.
    if (!m_wallRoomId.isEmpty() || !m_wallLoading || m_loading->busy())
        return;
    // The owner's id and the room id are copied into the task, as the references passed in need
    // not outlive this call.
    m_loading->run([this, ownerId = profile.userId, roomId] { return loadWall(ownerId, roomId); },
                   [](std::exception_ptr failure) {
                       return failureLine(u"Не удалось загрузить стену: "_s, failure);
                   });
}

QCoro::Task<> ProfileWall::loadWall(QString ownerId, QString roomId) {
    QPointer self = this;
    // After the frame that showed the profile, so the header draws first.
    auto frame = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await m_loading->guard(std::move(frame));
    const Session current = session();
    // m_wallLoading stays set when nobody is signed in, so a later ensureWallLoaded can start
    // again.
    if (current.authToken.isEmpty())
        co_return;
    try {
        // The caller may not know the room yet; the server is then asked to open it by the owner's
        // id.
        if (roomId.isEmpty()) {
            auto opening = m_context.roomsApiProvider()->openWallRoom(current.authToken, ownerId);
            const QJsonObject room = co_await m_loading->guard(std::move(opening));
            roomId = room.value("roomId"_L1).toString();
        }
        QList<ChatMessage> posts;
        // A reply without a room id leaves an empty wall. Loading still ends, but canPublish stays
        // false because there is no room.
        if (!roomId.isEmpty()) {
            auto fetching = MessagesApi(m_apiClient).fetchMessages(roomId, current.authToken);
            posts = co_await m_loading->guard(std::move(fetching));
        }
        // The room, the posts and the flag are all set after the last wait and before either
        // signal below, so a listener to one signal already finds the others up to date. A failed
        // fetch leaves the room id unset.
        m_wallRoomId = roomId;
        m_posts.setMessages(std::move(posts));
        m_wallLoading = false;
        emit wallRoomIdChanged();
        emit wallLoadingChanged();
    } catch (...) {
        if (self) {
            m_wallLoading = false;
            emit wallLoadingChanged();
        }
        // Passed on so that m_loading can turn the failure into the wall's error line; here the
        // loading state is merely ended.
        throw;
    }
    // The join runs detached: the posts are already in place, and a slow or failed join neither
    // holds up nor fails the load.
    if (!roomId.isEmpty())
        startDetached(connectWallRealtime(current, roomId), u"Wall realtime join"_s);
}

QCoro::Task<> ProfileWall::connectWallRealtime(Session session, QString roomId) {
    if (session.authToken.isEmpty() || roomId.isEmpty() || m_wallRealtimeRoomId == roomId)
        co_return;
    QPointer self = this;
    // Set before the wait, so a second call for the same room returns while the first is still
    // joining. A failure clears it again, which lets a later call try once more.
    m_wallRealtimeRoomId = roomId;
    try {
        auto joining = m_wallRealtimeClient->connect(roomId, session);
        co_await std::move(joining);
    } catch (...) {
        // Without live reactions the wall still works: nothing to tell.
        if (self)
            m_wallRealtimeRoomId.clear();
    }
}

// Reactions

void ProfileWall::applyReactions(const MessageReactionsUpdate& update) {
    // Updates for another room are dropped, as are those for a real room while no wall room is
    // known.
    if (update.roomId != m_wallRoomId)
        return;
    m_posts.updateMessage(update.messageId, [&update](const ChatMessage& post) {
        // The update is merged into the post's present reactions, unlike the reply to the user's
        // own request in toggleReaction, which replaces the list.
        return post.copyWith(
            {.reactions = wall::mergeWallReactionUpdate(post.reactions, update.reactions)});
    });
}

QVariant ProfileWall::post(const QString& messageId) const {
    const ChatMessage* found = m_posts.find(messageId);
    // Hands out a copy, or an invalid QVariant for an unknown id, so the caller holds no pointer
    // into the list.
    return found ? QVariant::fromValue(*found) : QVariant();
}

void ProfileWall::toggleWallReaction(const QString& messageId, const QString& emoji) {
    const Session current = session();
    const ChatMessage* post = m_posts.find(messageId);
    // A pending post is still uploading and has not been sent, so a reaction to it is refused, as
    // is one to a deleted post.
    if (current.authToken.isEmpty() || !post || post->isDeleted() || post->isPending)
        return;
    // The post is copied into the coroutine; the pointer from find is not used after a wait, when
    // the list may have changed.
    startDetached(toggleReaction(*post, emoji, current), u"Wall reaction"_s);
}

QCoro::Task<> ProfileWall::toggleReaction(ChatMessage post, QString emoji, Session session) {
    QPointer self = this;
    // Decides between removing and setting: a reaction with this emoji by the user means the
    // request deletes it. The answer comes from the copy made at the tap, not from later updates.
    const bool mine = std::any_of(post.reactions.cbegin(), post.reactions.cend(),
                                  [&emoji](const MessageReaction& reaction) {
                                      return reaction.emoji == emoji && reaction.reactedByMe;
                                  });
    const MessagesApi api(m_apiClient);
    try {
        auto request = mine ? api.deleteReaction(post.messageId, session.authToken)
                            : api.setReaction(emoji, post.messageId, session.authToken);
        const QList<MessageReaction> reactions = co_await std::move(request);
        if (!self)
            co_return;
        // The post is looked up again by id and just its reactions are replaced, so other changes
        // made to it during the request survive.
        m_posts.updateMessage(post.messageId, [&reactions](const ChatMessage& current) {
            return current.copyWith({.reactions = reactions});
        });
    } catch (...) {
        if (self)
            setWallError(
                failureLine(u"Не удалось поставить реакцию: "_s, std::current_exception()));
    }
}

// The composer

void ProfileWall::toggleWallEmojiStrip() {
    m_wallEmojiStripOpen = !m_wallEmojiStripOpen;
    emit wallEmojiStripOpenChanged();
}

bool ProfileWall::canPublish(const Session& session) const {
    // The shared gate for publishing: a signed-in user, a known room and no publication running.
    // As a result one post goes out at a time.
    return !session.authToken.isEmpty() && !m_wallRoomId.isEmpty() && !m_publishing->busy();
}

ChatMessage ProfileWall::localPost(const Session& session, const QString& kind,
                                   const QString& ciphertext) const {
    ChatMessage post;
    // The id is made here, not by the server, so the list entry can be found again to update, mark
    // or withdraw it.
    post.messageId = ChatMessage::newMessageId();
    post.roomId = m_wallRoomId;
    post.senderId = session.userId;
    post.senderDeviceId = session.deviceId;
    post.ciphertext = ciphertext;
    post.sentAt = ChatMessage::currentSentAt();
    post.kind = kind;
    post.deliveryStatus = u"sent"_s;
    return post;
}

void ProfileWall::sendWallPost() {
    const Session current = session();
    const QString text = m_composerText.trimmed();
    if (text.isEmpty() || !canPublish(current))
        return;
    // The post takes the text before the composer is cleared below, and its ciphertext is also
    // what publishText hands back to the composer on failure.
    const ChatMessage post = localPost(current, u"text"_s, text);
    setWallError({});
    m_posts.upsertMessage(post);
    setComposerText({});
    m_publishing->run([this, post, current] { return publishText(post, current); },
                      [](std::exception_ptr failure) {
                          return failureLine(u"Не удалось опубликовать запись: "_s, failure);
                      });
}

// On failure the post leaves the list and its text returns to the composer; the rethrow then lets
// m_publishing show the error line.
QCoro::Task<> ProfileWall::publishText(ChatMessage post, Session session) {
    QPointer self = this;
    try {
        auto sending = sendWithin(MessagesApi(m_apiClient), post, session);
        co_await m_publishing->guard(std::move(sending));
    } catch (...) {
        if (self)
            withdraw(post.messageId, post.ciphertext);
        throw;
    }
}

void ProfileWall::withdraw(const QString& postId, const QString& typed) {
    m_posts.removeMessage(postId);
    // Anything typed since the send is kept: the old text returns to an empty composer and is
    // otherwise let go.
    if (m_composerText.isEmpty())
        setComposerText(typed);
}

void ProfileWall::sendWallAttachment(wall::WallFile file) {
    const Session current = session();
    // Checked again here, though the pickers checked before opening: the session, room or busy
    // state may have changed while the user was choosing or the video was being prepared.
    if (!canPublish(current))
        return;
    const QString caption = m_composerText.trimmed();
    // The composer's text becomes the file's caption. The post starts pending with a payload for
    // the upload phase, which publishFile replaces once the file has an address.
    const ChatMessage post = localPost(current, file.kind, wall::uploadingPayload(file, caption))
                                 .copyWith({
                                     .isPending = true,
                                 });
    setWallError({});
    if (m_wallEmojiStripOpen)
        toggleWallEmojiStrip();
    m_posts.upsertMessage(post);
    setComposerText({});
    m_publishing->run(
        [this, post, file, caption, current] { return publishFile(post, file, caption, current); },
        fileFailureLine);
}

// Two phases with different ends. If the upload fails, the post is withdrawn and its caption goes
// back to the composer. If the upload succeeds but the send fails, the post stays in the list
// marked with an error. Both rethrow, so fileFailureLine supplies the text.
QCoro::Task<> ProfileWall::publishFile(ChatMessage post, wall::WallFile file, QString caption,
                                       Session session) {
    QPointer self = this;
    const MessagesApi api(m_apiClient);
    ChatMessage uploaded = post;
    try {
        auto uploading =
            api.uploadAttachment(file.bytes, file.fileName, file.mimeType, session.authToken);
        const UploadedFile result = co_await m_publishing->guard(std::move(uploading));
        uploaded = post.copyWith({
            .ciphertext = wall::uploadedPayload(result, file.durationSec, caption),
            .isPending = false,
            .hasSendError = false,
        });
        // Same message id as the local post, so this updates that entry instead of adding a
        // second. It happens before the send, so the list no longer shows the post as pending
        // while the message is going out.
        m_posts.upsertMessage(uploaded);
    } catch (...) {
        if (self)
            withdraw(post.messageId, caption);
        throw;
    }
    try {
        auto sending = sendWithin(api, uploaded, session);
        co_await m_publishing->guard(std::move(sending));
    } catch (...) {
        // Clears the pending mark along with setting the error, working on the list's current
        // version of the post so that reactions received meanwhile are kept.
        if (self)
            m_posts.updateMessage(post.messageId, [](const ChatMessage& current) {
                return current.copyWith({.isPending = false, .hasSendError = true});
            });
        throw;
    }
}

void ProfileWall::pickAndSendWallAttachment() {
    const Session current = session();
    if (!canPublish(current) || !m_filePicker)
        return;
    startDetached(pickPicture(), u"Wall picture"_s);
}

QCoro::Task<> ProfileWall::pickPicture() {
    QPointer self = this;
    try {
        auto picking = m_filePicker->pickImage();
        const std::optional<PickedFile> picked = co_await std::move(picking);
        // Closing the picker without a choice ends quietly; a chosen file that yields no bytes is
        // reported below.
        if (!self || !picked)
            co_return;
        auto reading = readPickedFile(*picked);
        const QByteArray bytes = co_await std::move(reading);
        if (!self)
            co_return;
        if (bytes.isEmpty()) {
            setWallError(u"Не удалось прочитать файл"_s);
            co_return;
        }
        sendWallAttachment({.bytes = bytes,
                            .fileName = picked->name,
                            .kind = u"file"_s,
                            .localPath = picked->path,
                            .mimeType = wall::guessWallMimeType(picked->name),
                            .durationSec = 0});
    } catch (...) {
        if (self)
            setWallError(u"Не удалось прочитать файл"_s);
    }
}

void ProfileWall::toggleWallAudioRecording() {
    // Stopping must stay possible while another post is being published, so the busy check applies
    // to starting a recording and not to ending one.
    if (m_wallRoomId.isEmpty() || (!m_voice.isRecording() && m_publishing->busy()))
        return;
    m_voice.toggleAudioRecording();
}

void ProfileWall::recordWallVideo() {
    const Session current = session();
    if (!canPublish(current) || !m_filePicker)
        return;
    startDetached(pickVideo(), u"Wall video"_s);
}

QCoro::Task<> ProfileWall::pickVideo() {
    QPointer self = this;
    try {
        auto picking = m_filePicker->pickVideo();
        const std::optional<PickedFile> picked = co_await std::move(picking);
        if (!self || !picked)
            co_return;
        // The last part of the path, for example "a.mp4" from "clips/a.mp4". It serves to guess
        // the type when the picker names none and as the name given to the preparation; the post
        // starts with the picker's own name.
        const QString fileName = picked->path.section(u'/', -1);
        const QString mimeType =
            !picked->mimeType.isEmpty() ? picked->mimeType : wall::guessWallMimeType(fileName);
        wall::WallFile file{.bytes = picked->bytes.value_or(QByteArray()),
                            .fileName = picked->name,
                            .kind = u"video_note"_s,
                            .localPath = picked->path,
                            .mimeType = mimeType,
                            .durationSec = 0};
        // Preparation works from a path, so a video without one goes out with the bytes the picker
        // gave and a duration of 0.
        if (!picked->path.isEmpty()) {
            auto preparing = optimizeVideoForUpload(fileName, mimeType, picked->path);
            const OptimizedVideoUpload prepared = co_await std::move(preparing);
            // Name, type, path and bytes each fall back to the picked value when the preparation
            // returns them empty. The duration has no fallback and is taken as returned.
            file.bytes = prepared.bytes.isEmpty() ? file.bytes : prepared.bytes;
            file.fileName = prepared.name.isEmpty() ? file.fileName : prepared.name;
            file.mimeType = prepared.mimeType.isEmpty() ? file.mimeType : prepared.mimeType;
            file.localPath = prepared.path.isEmpty() ? file.localPath : prepared.path;
            file.durationSec = prepared.durationSec;
        }
        // No member is used between the picker's wait and this line, so one test after the
        // preparation is enough to cover a wall closed during it.
        if (self)
            sendWallAttachment(std::move(file));
    } catch (...) {
        if (self)
            setWallError(failureLine(u"Не удалось записать видео: "_s, std::current_exception()));
    }
}

} // namespace zelk
