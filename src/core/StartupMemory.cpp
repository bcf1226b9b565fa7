#include "core/StartupMemory.h"

#include "core/AppRouter.h"

#include <QTimer>

#include <chrono>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zelk {

namespace {
// Long enough for the first screen and its first answers to have settled.
constexpr std::chrono::milliseconds settleTime{3000};
const QString startLocation = QStringLiteral("/bootstrap");
} // namespace

void releaseStartupMemoryAfterHandover(AppRouter& router) {
#if defined(__GLIBC__)
    auto handedOver = std::make_shared<QMetaObject::Connection>();
    *handedOver =
        QObject::connect(&router, &AppRouter::locationChanged, &router, [&router, handedOver] {
            if (router.location() == startLocation)
                return;
            QObject::disconnect(*handedOver);
            QTimer::singleShot(settleTime, &router, [] { malloc_trim(0); });
        });
#else
    // Other allocators return freed memory on their own.
    Q_UNUSED(router);
#endif
}

} // namespace zelk
