#include "features/auth/SessionBootstrapController.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"

#include <QTimer>

namespace zelk {

SessionBootstrapController::SessionBootstrapController(QObject* parent)
    : QObject(parent) {
    connect(AppContext::current().sessionProvider(), &SessionController::stateChanged, this,
            &SessionBootstrapController::routeIfNeeded);
    routeIfNeeded();
}

void SessionBootstrapController::routeIfNeeded() {
    if (m_routeScheduled || !AppContext::current().sessionProvider()->state().hasRestored)
        return;
    m_routeScheduled = true;
    // `this` as the context: a screen closed before the step runs never routes.
    QTimer::singleShot(0, this, &SessionBootstrapController::route);
}

void SessionBootstrapController::route() {
    AppContext& context = AppContext::current();
    const bool signedIn = context.sessionProvider()->state().isAuthenticated();
    context.appRouter()->go(signedIn ? QStringLiteral("/chats") : QStringLiteral("/signin"));
}

} // namespace zelk
