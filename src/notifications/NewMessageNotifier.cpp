/*
 * Decides which announced messages become desktop notices and what activating one does. A notice
 * carries the room id as its key; the notifier's activated signal leads to openChat, which moves
 * the router to that room and then asks for the window.
 */
#include "notifications/NewMessageNotifier.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/OpenRoom.h"
#include "core/inbox/InboxController.h"
#include "platform/AppLifecycle.h"
#include "platform/DesktopNotifier.h"

namespace zelk {

NewMessageNotifier::NewMessageNotifier(QObject* parent)
    : NewMessageNotifier(AppContext::current(), parent) {}

NewMessageNotifier::NewMessageNotifier(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_notifier(context.desktopNotifier())
    , m_lifecycle(context.appLifecycle())
    , m_router(context.appRouter())
    , m_inbox(context.contactsProvider()) {
    // The context may have no notifier. announce tests the pointer again, since a QPointer also
    // turns null when its object is destroyed.
    if (m_notifier)
        connect(m_notifier, &DesktopNotifier::activated, this, &NewMessageNotifier::openChat);
}

void NewMessageNotifier::setWindowActive(bool active) {
    if (m_windowActive == active)
        return;
    m_windowActive = active;
    emit windowActiveChanged();
}

void NewMessageNotifier::announce(const QString& roomId, const QString& senderId,
                                  const QString& preview) {
    if (!m_notifier || m_windowActive || !m_lifecycle->isForeground())
        return;
    if (roomId.isEmpty() || roomId == openRoomId(*m_router))
        return;
    m_notifier->show({.key = roomId, .title = titleOf(roomId, senderId), .body = preview});
}

void NewMessageNotifier::openChat(const QString& roomId) {
    // Pushing a room that is already open would put the same chat on the router again; the window
    // is requested in either case.
    if (openRoomId(*m_router) != roomId)
        m_router->push(AppRouter::chatLocation(roomId));
    emit windowRequested();
}

QString NewMessageNotifier::titleOf(const QString& roomId, const QString& senderId) const {
    for (const Contact& contact : m_inbox->contacts()) {
        // A blank label does not count as a name: for " " the search goes on and can end at the
        // sender id.
        if (contact.roomId == roomId && !contact.label.trimmed().isEmpty())
            return contact.label.trimmed();
    }
    return senderId;
}

} // namespace zelk
