/*
 * Opens a direct chat from a typed login and tracks whether the panel for it is open.
 * openDirectChat checks the input and runs openWith through m_opening, which holds the busy state
 * and the error; openWith then resets the panel and asks for the chat.
 */
#include "features/chats/NewContactController.h"

#include "api/RoomsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/inbox/InboxController.h"
#include "features/chats/OpenContactErrorMessage.h"

using namespace Qt::Literals::StringLiterals;

namespace zelk {

NewContactController::NewContactController(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_rooms(*context.roomsApiProvider())
    , m_session(context.sessionProvider())
    , m_inbox(context.contactsProvider())
    , m_opening(new PendingOperation(this)) {}

void NewContactController::togglePanel() {
    setPanelOpen(!m_panelOpen);
    // An old error is dropped on opening and on closing alike.
    m_opening->setErrorText({});
}

void NewContactController::openDirectChat() {
    const QString login = m_loginInput.trimmed();
    const QString token = m_session ? m_session->state().authToken : QString();
    // Tested before the signal below, so the keyboard stays up when nothing is sent.
    if (login.isEmpty() || token.isEmpty() || m_opening->busy())
        return;
    emit keyboardDismissRequested();
    m_opening->run([this, login, token] { return openWith(login, token); },
                   openContactErrorMessage);
}

QCoro::Task<> NewContactController::openWith(QString login, QString token) {
    auto request = m_rooms.createDirectRoom(QStringList{login}, token);
    auto guarded = m_opening->guard(std::move(request));
    // A failure leaves by exception here, so the panel and the typed login stay for another try.
    const OpenedRoom room = co_await std::move(guarded);
    if (m_inbox)
        startDetached(m_inbox->refresh(), u"refreshing the inbox"_s);
    setPanelOpen(false);
    m_loginInput.clear();
    emit loginInputChanged();
    emit chatRequested(AppRouter::chatLocation(room.roomId));
}

void NewContactController::setPanelOpen(bool open) {
    // Keeps openWith from signalling a change if the panel was closed during the request.
    if (m_panelOpen == open)
        return;
    m_panelOpen = open;
    emit panelOpenChanged();
}

} // namespace zelk
