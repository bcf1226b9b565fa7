#pragma once

#include "theme/ZelkThemeColors.h"
#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

namespace zelk {

class ChatRoomController;
struct ChatMessage;
class Clipboard;
class InboxController;
class PendingOperation;
class RoomsApi;
class SessionController;
class UrlOpener;

// What the user does to one message of the open conversation from its actions sheet (react,
// reply, forward, copy, edit, delete), and what a tapped link inside a message does: a group
// invitation of this service joins that group here, any other link goes to the browser.
class ZELKCORE_EXPORT MessageActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::ChatRoomController* conversation READ conversation WRITE setConversation NOTIFY
                   conversationChanged)
    Q_PROPERTY(QStringList quickReactions READ quickReactions CONSTANT)
    // The message whose sheet is open, and what the sheet offers for it.
    Q_PROPERTY(QString messageId READ messageId NOTIFY targetChanged)
    Q_PROPERTY(QStringList reactedByMe READ reactedByMe NOTIFY targetChanged)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY targetChanged)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY targetChanged)
    Q_MOC_INCLUDE("features/chat/ChatRoomController.h")

public:
    // Takes the session, the clipboard, the URL opener and the rooms API of the current
    // composition root.
    explicit MessageActions(QObject* parent = nullptr);

    ChatRoomController* conversation() const { return m_conversation; }
    void setConversation(ChatRoomController* conversation);
    static QStringList quickReactions();
    QString messageId() const { return m_messageId; }
    QStringList reactedByMe() const { return m_reactedByMe; }
    bool canEdit() const { return m_canEdit; }
    bool canDelete() const { return m_canDelete; }

    // Works out what the message's sheet offers and asks the screen to open it.
    Q_INVOKABLE void showFor(const QString& messageId);
    // The sheet closed with `result`: "react:" and an emoji, "reply", "forward", "copy",
    // "edit" or "delete" (which asks for confirmation first).
    Q_INVOKABLE void apply(const QString& result);
    // Up in an empty composer: edits the newest message of one's own that can be edited;
    // false when there is none.
    Q_INVOKABLE bool editLastOwnMessage();
    // Whether the link was a group invitation, now being joined; the caller opens any other.
    Q_INVOKABLE bool handleMessageLinkTap(const QString& link);
    // A tapped link: an invitation joins its group, anything else opens in the browser.
    Q_INVOKABLE void openLink(const QString& link);

    // The sheet's colours: dark over a dark screen.
    Q_INVOKABLE zelk::ZelkThemeColors colorsFor(bool darkTheme, const QColor& pageBackground) const;

signals:
    void conversationChanged();
    void targetChanged();
    void sheetRequested();
    void deleteConfirmationRequested(const QString& messageId);
    // A transient notice for `durationMs`.
    void noticeRequested(const QString& text, int durationMs);
    void chatRequested(const QString& location);

private:
    QCoro::Task<> joinGroup(QString roomId, QString token);
    // Sent by the signed-in user, settled and not deleted.
    bool isOwnSettled(const ChatMessage& message) const;

    QPointer<SessionController> m_session;
    Clipboard& m_clipboard;
    UrlOpener* m_urlOpener;
    QPointer<InboxController> m_inbox;
    RoomsApi* m_roomsApi;
    QUrl m_serverUrl;
    QPointer<ChatRoomController> m_conversation;
    PendingOperation* m_joining;
    QString m_messageId;
    QStringList m_reactedByMe;
    bool m_canEdit = false;
    bool m_canDelete = false;
};

} // namespace zelk
