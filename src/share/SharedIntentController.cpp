/*
 * Carries items from the share service into the pending share, then brings up the share screen.
 * Start-up items are fetched once in the constructor and later ones arrive by signal, but both
 * take the same path. While the router is still empty or on the start location, opening is put off
 * until it has moved elsewhere.
 */
#include "share/SharedIntentController.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "platform/ShareService.h"
#include "share/PendingShareController.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {
const QString startLocation = u"/bootstrap"_s;
const QString shareLocation = u"/share"_s;
} // namespace

SharedIntentController::SharedIntentController(QObject* parent)
    : SharedIntentController(AppContext::current(), parent) {}

SharedIntentController::SharedIntentController(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_service(context.shareService())
    , m_pendingShare(context.pendingShareProvider())
    , m_router(context.appRouter()) {
    // Without a service there is nothing to listen to, and the other methods are never reached.
    if (!m_service)
        return;
    connect(m_service, &ShareService::itemsShared, this,
            &SharedIntentController::handleSharedItems);
    connect(m_service, &ShareService::windowRequested, this,
            &SharedIntentController::windowRequested);
    loadInitialShare();
}

void SharedIntentController::loadInitialShare() {
    const QList<SharedItem> items = m_service->initialItems();
    if (items.isEmpty())
        return;
    // The items are handed over before the service is told to reset, and reset is called only when
    // there were some.
    handleSharedItems(items);
    m_service->reset();
}

void SharedIntentController::handleSharedItems(const QList<SharedItem>& items) {
    if (items.isEmpty())
        return;
    m_pendingShare->setItems(items);
    // Queued for the next pass of the event loop; with this object as the context, the call is
    // dropped if the controller is destroyed first.
    QTimer::singleShot(0, this, &SharedIntentController::openShareScreen);
}

void SharedIntentController::openShareScreen() {
    const QString location = m_router->location();
    if (!location.isEmpty() && location != startLocation) {
        m_router->go(shareLocation);
        return;
    }
    // At start-up: once the start screen has routed the user, so that its own move to the
    // inbox or the sign-in form does not cover the share screen.
    if (m_waitForStart)
        return;
    // The stored connection tests true while it is live, so shares arriving during start-up add no
    // second wait; the one wait opens the screen for the latest pending share.
    m_waitForStart = connect(m_router, &AppRouter::locationChanged, this, [this] {
        const QString now = m_router->location();
        if (now.isEmpty() || now == startLocation)
            return;
        // Ends the wait at the first real location; otherwise each later navigation would open the
        // share screen again.
        disconnect(m_waitForStart);
        m_waitForStart = {};
        QTimer::singleShot(0, this, &SharedIntentController::openShareScreen);
    });
}

} // namespace zelk
