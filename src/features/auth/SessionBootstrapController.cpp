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
            &SessionBootstrapController::routeIfNeeded);
    routeIfNeeded();
}

void SessionBootstrapController::routeIfNeeded() {
    if (m_routeScheduled || !m_session->state().hasRestored)
        return;
    m_routeScheduled = true;
    // `this` as the context: a screen closed before the step runs never routes.
    QTimer::singleShot(0, this, &SessionBootstrapController::route);
}

void SessionBootstrapController::route() {
    const bool signedIn = m_session->state().isAuthenticated();
    startupTrace::mark("startup-screen-decided");
    m_router->go(signedIn ? QStringLiteral("/chats") : QStringLiteral("/signin"));
}

} // namespace zelk
