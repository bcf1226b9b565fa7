#pragma once

#include "core/Session.h"
#include "features/chat/ChatComposer.h"
#include "features/chat/ChatMessageListModel.h"
#include "features/chat/ChatRecorder.h"
#include "features/chat/ComposerDrafts.h"
#include "features/chat/MessageOperations.h"
#include "features/chat/RoomConnection.h"
#include "features/chat/RoomKindRules.h"
#include "features/chat/attachments/ChatAttachments.h"
#include "models/Contact.h"
#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>

namespace zelk {

class ApiClient;
class InboxController;
class MessagesApi;
class PendingOperation;
class RoomLiveUpdates;
class SessionController;

// One open conversation, created by its screen with the room's id. A thin coordinator over
// one object per concern; the conversation's state is found here:
//   messages    the loaded messages (`_messages`, `_upsertMessage`), newest in row 0
//   connection  `_realtimeClient`, `_isRealtimeConnected`, `_connectFuture`,
//               `_connectRealtime`, `_ensureRealtimeReady`, presence
//   composer    the input text, `_replyingTo`, `_editingMessage`, `_isSending`
//   room        group topics (`_activeTopicId`, `_topicIdFor…`, `_isMessageInActiveTopic`,
//               `_loadGroupTopicsIfNeeded`) and bot rooms (`_botReplyPending`)
//   operations  send, reply, edit, delete, react and forward (`_sendMessageReliably`);
//               the screen reaches them through the operations below
//   attachments files, photos and videos picked, dropped or pasted (`_pickFilesAnd…`,
//               `_pickMediaAnd…`, `_sendAttachments`, `_sendAttachment`)
//   recorder    voice messages (`_toggleAudioRecording`, `_cancelAudioRecording`,
//               `_recordingLevel`) and video notes (`_startInlineVideoNote`, `_videoNoteDraft`,
//               `_sendVideoNoteDraft`…), sent through `attachments`
//   RoomLiveUpdates  the handlers of the room's live events
//   here        `_isLoading`, `_isLoadingOlder`, `_hasMore`, `_errorText` (the one line under
//               the list), loading and paging, the reload on return to the foreground, read
//               marks, what the inbox is told, and switching and creating topics
//               (`_selectTopic`, `_createTopic`).
// Scrolling is the list view's: it sets `isNearBottom` and follows `scrollToBottomRequested`.
class ZELKCORE_EXPORT ChatRoomController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(zelk::ChatMessageListModel* messages READ messages CONSTANT)
    Q_PROPERTY(zelk::RoomConnection* connection READ connection CONSTANT)
    Q_PROPERTY(zelk::ChatComposer* composer READ composer CONSTANT)
    Q_PROPERTY(zelk::RoomKindRules* room READ room CONSTANT)
    Q_PROPERTY(zelk::ChatAttachments* attachments READ attachments CONSTANT)
    Q_PROPERTY(zelk::ChatRecorder* recorder READ recorder CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY isLoadingOlderChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool isNearBottom READ isNearBottom WRITE setNearBottom NOTIFY isNearBottomChanged)

public:
    static constexpr int pageSize = 15;

    // Takes the shared holders of the current composition root.
    explicit ChatRoomController(QObject* parent = nullptr);
    ~ChatRoomController() override;

    QString roomId() const { return m_roomId; }
    // The first room given starts the conversation: live updates, then the full load.
    void setRoomId(const QString& roomId);
    ChatMessageListModel* messages() { return &m_messages; }
    RoomConnection* connection() { return &m_connection; }
    ChatComposer* composer() { return &m_composer; }
    RoomKindRules* room() { return &m_room; }
    ChatAttachments* attachments() { return &m_attachments; }
    ChatRecorder* recorder() { return &m_recorder; }
    bool isLoading() const { return m_isLoading; }
    bool isLoadingOlder() const;
    bool hasMore() const { return m_hasMore; }
    QString errorText() const { return m_errorText; }
    bool isNearBottom() const { return m_isNearBottom; }
    void setNearBottom(bool nearBottom);

    // The full load (also pull-to-refresh and a topic change).
    Q_INVOKABLE void loadMessages();
    // The screen calls it when the list nears its oldest message.
    Q_INVOKABLE void loadOlderMessages();
    // On return to the foreground: the newest page again and a quiet join, nothing shown.
    Q_INVOKABLE void refreshMessagesAndRealtime();

    // The operations on messages (see MessageOperations).
    Q_INVOKABLE void sendMessage() { m_operations.sendMessage(); }
    Q_INVOKABLE void startReply(const QString& messageId) { m_operations.startReply(messageId); }
    Q_INVOKABLE void startEditingMessage(const QString& messageId) {
        m_operations.startEditingMessage(messageId);
    }
    Q_INVOKABLE void deleteMessage(const QString& messageId) {
        m_operations.deleteMessage(messageId);
    }
    Q_INVOKABLE void toggleReaction(const QString& messageId, const QString& emoji) {
        m_operations.toggleReaction(messageId, emoji);
    }
    Q_INVOKABLE void showForwardTargetPicker(const QString& messageId) {
        m_operations.showForwardTargetPicker(messageId);
    }
    Q_INVOKABLE void sendForwardToTarget(const QString& messageId, const zelk::Contact& target) {
        m_operations.sendForwardToTarget(messageId, target);
    }
    MessageOperations* operations() { return &m_operations; }

    // Group topics: show another topic ("" is the general one), or create one titled `title`
    // (trimmed; a blank one does nothing) and show it.
    Q_INVOKABLE void selectTopic(const QString& topicId);
    Q_INVOKABLE void createTopic(const QString& title);

    // For the conversation's parts.
    Session session() const;
    MessagesApi api() const;
    InboxController* inbox() const;
    // An operation whose failure becomes the one line under the list; starting an operation
    // clears its own line only, so an earlier notice of another one stays.
    PendingOperation* newOperation();
    void setErrorText(const QString& text);
    void publishRoomActivity(const ChatMessage& message);
    void publishRoomActivityStatus(const QString& status, const QString& messageId,
                                   const QString& roomId);
    void refreshInbox();
    void markRoomReadInBackground();

signals:
    void roomIdChanged();
    void isLoadingChanged();
    void isLoadingOlderChanged();
    void hasMoreChanged();
    void errorTextChanged();
    void isNearBottomChanged();
    // `force`: even when the user reads older messages; `jump`: without animation.
    void scrollToBottomRequested(bool force, bool jump);
    // A forward went out: the transient notice, and the room to offer opening ("" for this
    // room, whose notice has no action).
    void forwarded(const QString& notice, const QString& openRoomId);
    // The inbox is loaded and has a conversation to forward `messageId` to.
    void forwardTargetPickerRequested(const QString& messageId);

private:
    void setLoading(bool loading);
    void setHasMore(bool hasMore);
    void showRealtimeNotice(const QString& text);

    QCoro::Task<> loadAll(Session session);
    QCoro::Task<> loadOlder(Session session, QString before);
    QCoro::Task<> refreshAll(Session session);
    QCoro::Task<> ackVisibleMessages(QList<ChatMessage> page, Session session);
    QCoro::Task<> markRoomRead(Session session);
    void refreshOnReturnToForeground(bool foreground);
    QCoro::Task<> addTopic(QString title, Session session);
    void showTopic(const QString& topicId);

    QPointer<ApiClient> m_apiClient;
    QPointer<SessionController> m_session;
    QPointer<InboxController> m_inbox;
    QString m_roomId;
    ChatMessageListModel m_messages;
    RoomConnection m_connection;
    ChatComposer m_composer;
    ComposerDrafts m_drafts;
    RoomKindRules m_room;
    std::unique_ptr<RoomLiveUpdates> m_liveUpdates;
    // Each operation one at a time.
    PendingOperation* m_loading;
    PendingOperation* m_loadingOlder;
    PendingOperation* m_refreshing;
    PendingOperation* m_creatingTopic;
    MessageOperations m_operations{*this};
    ChatAttachments m_attachments{*this};
    // Goes first when the conversation closes: a recording still running is dropped.
    ChatRecorder m_recorder;
    bool m_isLoading = true;
    bool m_hasMore = true;
    bool m_isNearBottom = true;
    QString m_errorText;
};

} // namespace zelk
