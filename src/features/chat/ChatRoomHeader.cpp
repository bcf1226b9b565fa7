/*
 * Turns the session, the inbox row, the room's presence and the bot's typing into one Shown value
 * that the header's properties read. The signals it follows lead to update(), which computes the
 * value anew and emits changed only when something differs. activate() works from the stored
 * value, so it acts on what is on screen.
 */
#include "features/chat/ChatRoomHeader.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/inbox/InboxController.h"
#include "features/chat/BotRules.h"
#include "features/chat/ChatRoomController.h"
#include "features/chat/ChatScreenRules.h"
#include "features/chat/TopicRules.h"
#include "widgets/ContactAvatar.h"

namespace zelk {

using namespace Qt::StringLiterals;

ChatRoomHeader::ChatRoomHeader(QObject* parent)
    : QObject(parent)
    , m_session(AppContext::current().sessionProvider())
    , m_inbox(AppContext::current().contactsProvider())
    , m_serverUrl(AppContext::current().serverUrl()) {
    connect(m_session, &SessionController::stateChanged, this, &ChatRoomHeader::update);
    connect(m_inbox, &InboxController::stateChanged, this, &ChatRoomHeader::update);
    update();
}

void ChatRoomHeader::setConversation(ChatRoomController* conversation) {
    if (m_conversation == conversation)
        return;
    if (m_conversation)
        m_conversation->disconnect(this);
    m_conversation = conversation;
    if (conversation) {
        connect(conversation, &ChatRoomController::roomIdChanged, this, &ChatRoomHeader::update);
        connect(conversation->connection(), &RoomConnection::presenceChanged, this,
                &ChatRoomHeader::update);
        connect(conversation->room(), &RoomKindRules::botReplyPendingChanged, this,
                &ChatRoomHeader::update);
    }
    emit conversationChanged();
    update();
}

void ChatRoomHeader::update() {
    Shown next = compute();
    if (next == m_shown)
        return;
    // Stored before the signal, because the property getters read m_shown as soon as bindings
    // react.
    m_shown = std::move(next);
    emit changed();
}

ChatRoomHeader::Shown ChatRoomHeader::compute() const {
    const QString roomId = m_conversation ? m_conversation->roomId() : QString();
    const std::optional<Contact> row = m_inbox && m_inbox->state().hasData()
                                           ? findContact(m_inbox->contacts(), roomId)
                                           : std::nullopt;
    HeaderPresence presence;
    if (m_conversation) {
        presence.presenceUserId = m_conversation->connection()->presenceUserId();
        const QVariant online = m_conversation->connection()->presenceOnline();
        // An invalid value means the presence is not known; toBool() would turn it into false,
        // that is offline, so the field is left unset.
        if (online.isValid())
            presence.presenceOnline = online.toBool();
        presence.botReplyPending = m_conversation->room()->botReplyPending();
    }
    Shown shown;
    // Without an inbox row the room id stands in for the name, and the initials below are built
    // from it too.
    shown.title = row ? row->label : roomId;
    // The id alone can tell a group, so a missing inbox row does not make one look like a direct
    // room.
    shown.isGroup = (row && row->kind == "group"_L1) || isGroupRoomId(roomId);
    shown.online = !shown.isGroup && isContactOnline(row, presence);
    shown.subtitle = buildSubtitle(row, presence);
    if (shown.subtitle.isEmpty())
        shown.subtitle = shown.isGroup ? u"Информация о группе"_s : u"не в сети"_s;
    shown.avatarUrl = resolveAvatarUrl(row ? row->avatarUrlText() : QString(), m_serverUrl);
    shown.initials = buildInitials(shown.title);
    shown.canAct = m_session && !m_session->state().authToken.isEmpty();
    // Empty without an inbox row or with a blank user id; activate() then opens no profile.
    shown.userId = row ? row->userIdText().trimmed() : QString();
    return shown;
}

void ChatRoomHeader::activate() {
    if (!m_shown.canAct)
        return;
    if (m_shown.isGroup)
        emit groupInfoRequested(m_shown.title);
    else if (!m_shown.userId.isEmpty())
        emit profileRequested(AppRouter::profileLocation(m_shown.userId));
}

} // namespace zelk
