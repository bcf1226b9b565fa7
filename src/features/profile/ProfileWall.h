#pragma once

#include "core/Session.h"
#include "features/chat/ChatMessageListModel.h"
#include "features/chat/VoiceNoteRecorder.h"
#include "features/profile/WallRules.h"
#include "models/Profile.h"
#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <memory>

namespace zelk {

class ApiClient;
class AppContext;
class ChatRealtimeClient;
class FilePicker;
class PendingOperation;
class SessionController;
struct MessageReactionsUpdate;

// The wall under a profile: its posts (`_wallPosts`, newest in row 0 of `posts`), the live
// reaction counts of its room, and the composer that publishes text, pictures, videos and voice
// recordings. The voice recording is the conversation's recorder (`voice`, with the wall's file
// names and level scale).
// Other people's new, edited or deleted posts show when the wall is opened again: the wall
// takes only reaction broadcasts from its room, and sends no acknowledgements or read marks.
class ZELKCORE_EXPORT ProfileWall : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a profile screen")
    Q_PROPERTY(zelk::ChatMessageListModel* posts READ posts CONSTANT)
    Q_PROPERTY(zelk::VoiceNoteRecorder* voice READ voice CONSTANT)
    Q_PROPERTY(bool wallLoading READ wallLoading NOTIFY wallLoadingChanged)
    Q_PROPERTY(bool wallSending READ wallSending NOTIFY wallSendingChanged)
    Q_PROPERTY(bool wallEmojiStripOpen READ wallEmojiStripOpen NOTIFY wallEmojiStripOpenChanged)
    Q_PROPERTY(QString wallRoomId READ wallRoomId NOTIFY wallRoomIdChanged)
    Q_PROPERTY(QString wallError READ wallError NOTIFY wallErrorChanged)
    Q_PROPERTY(
        QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)

public:
    static constexpr std::chrono::milliseconds sendLimit{20000};

    explicit ProfileWall(QObject* parent = nullptr);
    ~ProfileWall() override;

    ChatMessageListModel* posts() { return &m_posts; }
    VoiceNoteRecorder* voice() { return &m_voice; }
    bool wallLoading() const { return m_wallLoading; }
    bool wallSending() const;
    bool wallEmojiStripOpen() const { return m_wallEmojiStripOpen; }
    QString wallRoomId() const { return m_wallRoomId; }
    QString wallError() const { return m_wallError; }
    void setWallError(const QString& text);
    QString composerText() const { return m_composerText; }
    void setComposerText(const QString& text);
    ChatRealtimeClient& realtimeClient() { return *m_wallRealtimeClient; }

    // Loads the wall once, for the owner of `profile`; `roomId` is the profile view's (empty
    // for the user's own wall, whose room is opened first).
    void ensureWallLoaded(const Profile& profile, const QString& roomId);

    // The post with this id as QML reads it; undefined when there is none.
    Q_INVOKABLE QVariant post(const QString& messageId) const;
    Q_INVOKABLE void toggleWallReaction(const QString& messageId, const QString& emoji);
    Q_INVOKABLE void toggleWallEmojiStrip();
    Q_INVOKABLE void sendWallPost();
    Q_INVOKABLE void pickAndSendWallAttachment();
    Q_INVOKABLE void recordWallVideo();
    // The voice button: starts a recording while nothing is published, or stops the running
    // one and publishes it; nothing without the wall's room.
    Q_INVOKABLE void toggleWallAudioRecording();
    // Publishes one file as a post; the composer's text becomes its caption.
    void sendWallAttachment(wall::WallFile file);

signals:
    void wallLoadingChanged();
    void wallSendingChanged();
    void wallEmojiStripOpenChanged();
    void wallRoomIdChanged();
    void wallErrorChanged();
    void composerTextChanged();

private:
    Session session() const;
    PendingOperation* newOperation();
    QCoro::Task<> loadWall(QString ownerId, QString roomId);
    QCoro::Task<> connectWallRealtime(Session session, QString roomId);
    void applyReactions(const MessageReactionsUpdate& update);
    QCoro::Task<> toggleReaction(ChatMessage post, QString emoji, Session session);
    QCoro::Task<> publishText(ChatMessage post, Session session);
    QCoro::Task<> publishFile(ChatMessage post, wall::WallFile file, QString caption,
                              Session session);
    QCoro::Task<> pickPicture();
    QCoro::Task<> pickVideo();
    // A post that never reached the wall leaves it; what was typed for it goes back into an
    // empty composer, so nothing typed is lost.
    void withdraw(const QString& postId, const QString& typed);
    ChatMessage localPost(const Session& session, const QString& kind,
                          const QString& ciphertext) const;
    // A publication may start: a token, a wall room and nothing being published.
    bool canPublish(const Session& session) const;
    // What a voice recording reaches of the wall: its session, its error line, and the
    // publication of the recorded file.
    RecordingLinks voiceLinks();

    // The composition root the screen belongs to.
    AppContext& m_context;
    QPointer<ApiClient> m_apiClient;
    QPointer<SessionController> m_session;
    FilePicker* m_filePicker;
    ChatMessageListModel m_posts;
    std::unique_ptr<ChatRealtimeClient> m_wallRealtimeClient;
    PendingOperation* m_loading;
    PendingOperation* m_publishing;
    VoiceNoteRecorder m_voice;
    bool m_wallLoading = true;
    bool m_wallEmojiStripOpen = false;
    QString m_wallRoomId;
    QString m_wallRealtimeRoomId;
    QString m_wallError;
    QString m_composerText;
};

} // namespace zelk
