#pragma once

#include "TestServer.h"

#include "api/AppNotificationsApi.h"
#include "core/AppContext.h"
#include "core/async/SessionLoaders.h"
#include "core/inbox/InboxController.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <memory>

namespace zelk::test {

// The app's window on the demo service, signed in as "demo" in the light theme, with a
// loaded inbox and a notifications loader of its own: the ground the inbox screen tests put
// their screens on. Only the screens made here take taps and keys, not the app's own pages.
class InboxScreenFixture {
public:
    InboxScreenFixture();
    ~InboxScreenFixture();

    // Signs in, opens the window and loads the inbox; false with a warning when a step fails.
    bool start();

    AppContext& context() { return *m_context; }
    QQuickWindow* window() const;
    InboxController* inbox() { return m_inbox.get(); }
    AppNotificationsLoader* notifications() { return m_notifications.get(); }

    // A screen from the QML file at `path` of the app's module, over the whole window.
    std::unique_ptr<QQuickItem> create(const QString& path, const QVariantMap& properties = {});
    // The inbox screen over the fixture's inbox and the given notifications loader.
    std::unique_ptr<QQuickItem> createInbox(AsyncLoaderBase* notifications);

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
    std::unique_ptr<InboxController> m_inbox;
    std::unique_ptr<AppNotificationsApi> m_notificationsApi;
    std::unique_ptr<AppNotificationsLoader> m_notifications;
};

} // namespace zelk::test
