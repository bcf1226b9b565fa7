#pragma once

#include "TestServer.h"

#include "core/AppContext.h"
#include "core/async/SessionLoaders.h"
#include "core/inbox/InboxController.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <memory>

namespace zelk::test {

// The app's window on the demo service, signed in as "demo" (or another demo person) in the
// light theme, with the inbox and the notifications loaded: the ground the inbox screen tests
// put their screens on. Only the screens made here take taps and keys, not the app's own pages.
class InboxScreenFixture {
public:
    InboxScreenFixture();
    ~InboxScreenFixture();

    // Signs in as `userId` (a demo person), opens the window and loads the inbox; false with a
    // warning when a step fails.
    bool start(const QString& userId = QStringLiteral("demo"));

    AppContext& context() { return *m_context; }
    TestServer& server() { return *m_server; }
    QQuickWindow* window() const;
    InboxController* inbox() { return m_context->contactsProvider(); }
    AppNotificationsLoader* notifications() { return m_context->appNotificationsProvider(); }
    // Moves the service to another port: every request of the app fails to connect from now.
    void stopAnswering() { m_server->restart(); }

    // A screen from the QML file at `path` of the app's module, over the whole window.
    std::unique_ptr<QQuickItem> create(const QString& path, const QVariantMap& properties = {});
    // The inbox screen.
    std::unique_ptr<QQuickItem> createInbox();
    // The engine the window runs on, for screens written inline by a test.
    QQmlEngine* engine() const { return m_engine.get(); }

    // Whether the app's own page stack has finished its transition (a shown page then takes
    // the keyboard, which must not happen in the middle of a test's own screen).
    bool pagesSettled() const;

    void tap(QQuickItem* item);
    void setDark(bool dark);
    // With ZELK_SCREENS_DIR set, saves the window there as `name` once animations are over.
    void saveScreen(const QString& name);

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace zelk::test
