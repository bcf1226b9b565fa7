#include "core/InboxIdleCompiling.h"

#include "core/AppRouter.h"
#include "core/ScreenPreloader.h"
#include "core/inbox/InboxController.h"

#include <QQuickWindow>
#include <QTimer>

#include <chrono>

namespace zelk {

namespace {
const QString inboxLocation = QStringLiteral("/chats");
// After the inbox's first drawn rows: the frames that follow them (avatars arriving, the
// page's entrance) go first.
constexpr std::chrono::milliseconds settleTime{500};
} // namespace

void compileOnceInboxIsDrawn(QQuickWindow& window, AppRouter& router, InboxController& inbox,
                             ScreenPreloader& preloader, const QStringList& locations) {
    // Holds the watches; gone once the compiling has started.
    auto* watch = new QObject(&preloader);
    const auto compileAfterFrame = [watch, &window, &router, &inbox, &preloader, locations] {
        QObject::disconnect(&router, nullptr, watch, nullptr);
        QObject::disconnect(&inbox, nullptr, watch, nullptr);
        // Queued: the frame may be swapped on the render thread.
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, watch,
            [watch, &preloader, locations] {
                QTimer::singleShot(settleTime, watch, [watch, &preloader, locations] {
                    preloader.compile(locations);
                    watch->deleteLater();
                });
            },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        window.update();
    };
    const auto check = [&router, &inbox, compileAfterFrame] {
        if (router.location() == inboxLocation && inbox.state().hasData())
            compileAfterFrame();
    };
    QObject::connect(&router, &AppRouter::locationChanged, watch, check);
    QObject::connect(&inbox, &InboxController::stateChanged, watch, check);
    check();
}

} // namespace zelk
