#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zelk {

class AppRouter;
class SessionController;

// The start-up screen's logic: waits, without a time limit, until the stored session has been
// looked up, then replaces itself with the inbox when signed in, else with the sign-in form.
// The holders come from the composition root that is current when the screen is created.
class ZELKCORE_EXPORT SessionBootstrapController : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SessionBootstrapController(QObject* parent = nullptr);

private:
    // Replaces this screen once the session has been looked up; it may be destroyed meanwhile.
    void routeOnceRestored();
    void route();

    SessionController* const m_session;
    AppRouter* const m_router;
    bool m_routed = false;
};

} // namespace zelk
