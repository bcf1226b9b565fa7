/*
 * Connects the message actions sheet and link taps to the open conversation. showFor stores the
 * target and what may be done to it, then asks for the sheet; apply later reads that stored target
 * and passes the chosen action on. An invitation link instead runs joinGroup through m_joining,
 * with notices and navigation sent out as signals. The conversation is held by a QPointer and
 * checked for null before use, as it can be destroyed while a sheet is open.
 */
#include "features/chat/MessageActions.h"

#include "api/RoomsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/PendingOperation.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/inbox/InboxController.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/ChatRoomController.h"
#include "features/chat/ChatScreenRules.h"
#include "features/chats/SheetPalette.h"
#include "models/OpenedRoom.h"
#include "platform/Clipboard.h"
#include "platform/UrlOpener.h"

namespace zelk {

using namespace Qt::StringLiterals;

namespace {
constexpr int joinNoticeMs = 4000;
const QString reactPrefix = u"react:"_s;
} // namespace

MessageActions::MessageActions(QObject* parent)
    : QObject(parent)
    , m_session(AppContext::current().sessionProvider())
    , m_clipboard(AppContext::current().clipboard())
    , m_urlOpener(AppContext::current().urlOpener())
    , m_inbox(AppContext::current().contactsProvider())
    , m_roomsApi(AppContext::current().roomsApiProvider())
    , m_serverUrl(AppContext::current().serverUrl())
    , m_joining(new PendingOperation(this)) {
    connect(m_joining, &PendingOperation::errorTextChanged, this, [this] {
        // Only a non-empty text is passed on, so clearing the join error does not wipe another
        // error the conversation shows.
        if (m_conversation && !m_joining->errorText().isEmpty())
            m_conversation->setErrorText(m_joining->errorText());
    });
}

void MessageActions::setConversation(ChatRoomController* conversation) {
    if (m_conversation == conversation)
        return;
    m_conversation = conversation;
    emit conversationChanged();
}

QStringList MessageActions::quickReactions() {
    return {u"👍"_s, u"❤️"_s, u"😂"_s, u"🔥"_s, u"😮"_s, u"😢"_s};
}

void MessageActions::showFor(const QString& messageId) {
    const ChatMessage* message =
        m_conversation ? m_conversation->messages()->find(messageId) : nullptr;
    if (!message)
        return;
    // The offers are worked out once, when the sheet is asked for; a later change to the message
    // does not update them.
    const bool own = isOwnSettled(*message);
    m_messageId = messageId;
    m_canEdit = own && message->kind == "text"_L1;
    m_canDelete = own;
    m_reactedByMe.clear();
    for (const MessageReaction& reaction : message->reactions) {
        if (reaction.reactedByMe)
            m_reactedByMe.append(reaction.emoji);
    }
    // The target's properties are announced before the sheet is asked for, so its bindings read
    // the new message.
    emit targetChanged();
    emit sheetRequested();
}

bool MessageActions::isOwnSettled(const ChatMessage& message) const {
    const Session session = m_session ? m_session->state() : Session();
    // Without a token nothing counts as one's own, even if both ids are empty.
    return !session.authToken.isEmpty() && message.senderId == session.userId &&
           !message.isDeleted() && !message.isPending;
}

bool MessageActions::editLastOwnMessage() {
    if (!m_conversation)
        return false;
    const QList<ChatMessage>& oldestFirst = m_conversation->messages()->messages();
    // Goes from newest to oldest and passes over messages that do not qualify, such as a newer one
    // from someone else or one still pending.
    for (auto it = oldestFirst.crbegin(); it != oldestFirst.crend(); ++it) {
        if (isOwnSettled(*it) && it->kind == "text"_L1) {
            m_conversation->startEditingMessage(it->messageId);
            return true;
        }
    }
    return false;
}

void MessageActions::apply(const QString& result) {
    if (!m_conversation || m_messageId.isEmpty())
        return;
    const QString id = m_messageId;
    if (result.startsWith(reactPrefix)) {
        // What follows the prefix is the emoji: "react:🔥" toggles "🔥".
        m_conversation->toggleReaction(id, result.mid(reactPrefix.size()));
    } else if (result == "reply"_L1) {
        m_conversation->startReply(id);
    } else if (result == "forward"_L1) {
        m_conversation->showForwardTargetPicker(id);
    } else if (result == "copy"_L1) {
        const ChatMessage* message = m_conversation->messages()->find(id);
        const QString text = message ? copyableText(*message) : QString();
        // With nothing to copy, the clipboard keeps what it held.
        if (!text.isEmpty())
            m_clipboard.setText(text);
    } else if (result == "edit"_L1) {
        m_conversation->startEditingMessage(id);
    } else if (result == "delete"_L1) {
        emit deleteConfirmationRequested(id);
    }
}

bool MessageActions::handleMessageLinkTap(const QString& link) {
    const std::optional<QString> roomId = extractJoinGroupRoomId(link, m_serverUrl);
    if (!roomId || roomId->isEmpty())
        return false;
    const QString token = m_session ? m_session->state().authToken : QString();
    // Returning true although nothing is joined keeps openLink from sending the invitation to the
    // browser.
    if (token.isEmpty()) {
        emit noticeRequested(u"Войдите, чтобы вступить в группу"_s, joinNoticeMs);
        return true;
    }
    m_joining->run([this, id = *roomId, token] { return joinGroup(id, token); },
                   [](std::exception_ptr failure) {
                       return failureLine(u"Не удалось вступить в группу: "_s, failure);
                   });
    return true;
}

void MessageActions::openLink(const QString& link) {
    if (!handleMessageLinkTap(link))
        m_urlOpener->open(QUrl(link.trimmed()));
}

QCoro::Task<> MessageActions::joinGroup(QString roomId, QString token) {
    auto joining = m_joining->guard(m_roomsApi->joinGroupByInvite(roomId, token));
    const OpenedRoom joined = co_await std::move(joining);
    // Started detached so that the notice and the move to the chat do not wait for it.
    if (m_inbox)
        startDetached(m_inbox->refresh(), u"refreshing the inbox"_s);
    emit noticeRequested(
        u"Вы вступили в "_s + (joined.title.isEmpty() ? u"группу"_s : joined.title), joinNoticeMs);
    // The room id in the service's answer is preferred; the one from the link serves when the
    // answer has none.
    emit chatRequested(AppRouter::chatLocation(joined.roomId.isEmpty() ? roomId : joined.roomId));
}

ZelkThemeColors MessageActions::colorsFor(bool darkTheme, const QColor& pageBackground) const {
    return sheetColors(darkTheme, pageBackground);
}

} // namespace zelk
