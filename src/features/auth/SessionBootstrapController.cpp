/*
 * Chooses the first screen once, either from a state change or, when the session is already
 * restored at creation, from a zero-delay timer.
 */
#include "features/auth/SessionBootstrapController.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/StartupTrace.h"

#include <QTimer>

namespace zelk {

SessionBootstrapController::SessionBootstrapController(QObject* parent)
    : QObject(parent)
    , m_session(AppContext::current().sessionProvider())
    , m_router(AppContext::current().appRouter()) {
    connect(m_session, &SessionController::stateChanged, this,
            &SessionBootstrapController::routeOnceRestored);
    // The router is still placing this screen: a session restored already routes right after.
    if (m_session->state().hasRestored) {
        // Set before the timer fires, so a state change in between cannot route a second time. The
        // timer is bound to this object and is dropped if the object is destroyed first.
        m_routed = true;
        QTimer::singleShot(0, this, &SessionBootstrapController::route);
    }
}

void SessionBootstrapController::routeOnceRestored() {
    if (m_routed || !m_session->state().hasRestored)
        return;
    m_routed = true;
    route();
}

void SessionBootstrapController::route() {
    // Read at the moment of routing, so a deferred call uses the current state.
    const bool signedIn = m_session->state().isAuthenticated();
    startupTrace::mark("startup-screen-decided");
    m_router->go(signedIn ? QStringLiteral("/chats") : QStringLiteral("/signin"));
}

} // namespace zelk
