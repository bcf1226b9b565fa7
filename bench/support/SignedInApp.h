#pragma once

#include "core/AppContext.h"
#include "core/SessionController.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

namespace zelk::bench {

// Who the app is signed in as.
struct SignedInPerson {
    QString token;
    QString userId;
    QString deviceId;
};

// Saves the person's session once the stored one has been read, then starts the app in
// `engine`: the window of the first screen, or null when the restore or the start fails.
inline QQuickWindow* startSignedIn(QQmlApplicationEngine& engine, AppContext& context,
                                   const SignedInPerson& person) {
    SessionController* session = context.sessionProvider();
    if (!QTest::qWaitFor([session] { return session->state().hasRestored; }))
        return nullptr;
    QCoro::waitFor(session->save(Session{.authToken = person.token,
                                         .userId = person.userId,
                                         .deviceId = person.deviceId,
                                         .deviceName = QStringLiteral("bench"),
                                         .hasRestored = true}));
    if (!start(engine, context))
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
}

} // namespace zelk::bench
