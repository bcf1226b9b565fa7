/*
 * Connects the recorders to a conversation through a set of callbacks, so they can send and report
 * errors without knowing the controller, and adapts the video optimiser's result to the attachment
 * they send.
 */
#include "features/chat/RoomRecordingLinks.h"

#include "features/chat/ChatRoomController.h"
#include "media/MimeTypes.h"
#include "media/VideoUpload.h"

namespace zelk {

namespace {
QCoro::Task<RecordedAttachment> videoForUpload(QString fileName, QString mimeType, QString path) {
    auto optimizing = optimizeVideoForUpload(fileName, mimeType, path);
    OptimizedVideoUpload video = co_await std::move(optimizing);
    // The kind is left empty for the caller to fill in, as VideoNoteRecorder does with
    // "video_note".
    co_return RecordedAttachment{.bytes = std::move(video.bytes),
                                 .durationSec = video.durationSec,
                                 .fileName = video.name,
                                 .kind = {},
                                 .path = video.path,
                                 .mimeType = video.mimeType};
}
} // namespace

RecordingLinks roomRecordingLinks(ChatRoomController& conversation) {
    // The callbacks hold a reference and read the conversation at each call, so a changed session
    // is seen, but they must not be called after it is destroyed. Members not named here, such as
    // `now`, keep their defaults.
    return {
        .session = [&conversation] { return conversation.session(); },
        .isSending = [&conversation] { return conversation.composer()->isSending(); },
        .setErrorText = [&conversation](const QString& text) { conversation.setErrorText(text); },
        .sendAttachment =
            [&conversation](RecordedAttachment file, Session session) {
                return conversation.attachments()->sendAttachment(
                    std::move(file.bytes), file.durationSec, file.fileName, file.kind, file.path,
                    file.mimeType, std::move(session));
            },
        .prepareVideoForUpload = videoForUpload,
        .guessMimeType = [](const QString& fileName) { return guessMimeType(fileName); },
    };
}

} // namespace zelk
