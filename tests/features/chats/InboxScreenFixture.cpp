/*
 * Puts the app's real window on a test server with demo data, for tests that lay their own screens
 * over it. The constructor makes the server and an AppContext pointed at its address. start() must
 * follow, since it creates the engine that window(), create(), tap() and saveScreen() depend on.
 * create() then parents a screen to the window's content, and tap() sends mouse clicks through
 * that same window.
 */
#include "InboxScreenFixture.h"

#include "core/SessionController.h"
#include "support/AwaitTask.h"
#include "support/InMemoryPlatform.h"
#include "theme/ThemeModeController.h"
#include "zelkcore.h"

#include <QDir>
#include <QQmlComponent>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace Qt::Literals::StringLiterals;

namespace zelk::test {

namespace {
bool failed(const char* step) {
    qWarning("inbox screen fixture: %s", step);
    return false;
}
} // namespace

InboxScreenFixture::InboxScreenFixture() {
    server::DevServerOptions options;
    options.demo = true;
    m_server = std::make_unique<TestServer>(options);

    PlatformLayers platform = inMemoryPlatform(m_server->baseUrl());
    // Written before the platform is moved into the context, so the light theme is already stored
    // when the context is built.
    platform.preferences->setString(u"zelk_theme_mode"_s, u"light"_s);
    m_context = std::make_unique<AppContext>(std::move(platform));
}

// The screens and the engine go before the holders they read.
InboxScreenFixture::~InboxScreenFixture() {
    m_engine.reset();
    // The server is still alive here; it goes afterwards with the members, so the context never
    // outlasts the service it talks to.
    m_context.reset();
}

bool InboxScreenFixture::start(const QString& userId) {
    const TestUser demo = m_server->signIn(userId, u"zelk-demo"_s);
    SessionController* session = m_context->sessionProvider();
    // The new session is saved only once restoring has ended, so that the two do not overlap and
    // leave the app with the restored state.
    if (!QTest::qWaitFor([session] { return session->state().hasRestored; }))
        return failed("the stored session was never restored");
    await(session->save(Session{.authToken = demo.token,
                                .userId = demo.userId,
                                .deviceId = demo.deviceId,
                                .deviceName = u"ZELK test"_s,
                                .hasRestored = true}));

    m_engine = std::make_unique<QQmlApplicationEngine>();
    // A QML file that fails to load leaves no root object, so the window is checked as well as the
    // result of the start.
    if (!zelk::start(*m_engine, *m_context) || !window())
        return failed("the app's window did not load");
    window()->resize(420, 860);
    window()->requestActivate();
    if (!QTest::qWaitForWindowActive(window()))
        return failed("the window never became active");
    // Hides the app's own pages that exist by now, so that they neither show behind a test's
    // screen nor take its clicks.
    for (QQuickItem* page : window()->contentItem()->childItems())
        page->setVisible(false);

    if (!await(inbox()->ensureLoaded()).failureText().isEmpty())
        return failed("the inbox did not load");
    if (!QTest::qWaitFor([this] { return notifications()->state().hasData(); }))
        return failed("the notifications never loaded");
    return true;
}

QQuickWindow* InboxScreenFixture::window() const {
    // value(0) gives null for an empty list, so a failed load yields a null window. The engine
    // itself must already exist.
    return qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
}

// The caller owns the screen and must drop it before the fixture, whose engine runs it. A file
// that cannot be loaded or created gives null and a warning.
std::unique_ptr<QQuickItem> InboxScreenFixture::create(const QString& path,
                                                       const QVariantMap& properties) {
    QQmlComponent component(m_engine.get(), QUrl(u"qrc:/Zelk/"_s + path));
    if (component.isError()) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    // Works on a copy. The keys inserted below replace any the caller passed under the same name,
    // and the size is taken once, so a later window resize does not reach the screen.
    QVariantMap initial = properties;
    initial.insert(u"parent"_s, QVariant::fromValue(window()->contentItem()));
    initial.insert(u"width"_s, window()->width());
    initial.insert(u"height"_s, window()->height());
    initial.insert(u"z"_s, 10);
    std::unique_ptr<QQuickItem> item(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
    if (!item)
        qWarning("%s", qPrintable(component.errorString()));
    return item;
}

std::unique_ptr<QQuickItem> InboxScreenFixture::createInbox() {
    return create(u"features/chats/ChatsScreen.qml"_s);
}

bool InboxScreenFixture::pagesSettled() const {
    return !window()->findChild<QQuickItem*>(u"routerView"_s)->property("busy").toBool();
}

void InboxScreenFixture::tap(QQuickItem* item) {
    QVERIFY(item);
    QVERIFY(item->isVisible());
    // A view that just changed places its items before its next frame: tap where they will be.
    QVERIFY(QQuickTest::qWaitForPolish(window()));
    // Clicks the middle: an unscaled 100 by 40 item at scene position (10, 20) is clicked at (60,
    // 40).
    const QPointF centre = item->mapToScene({item->width() / 2, item->height() / 2});
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
}

void InboxScreenFixture::setDark(bool dark) {
    ThemeModeController* mode = m_context->themeModeProvider();
    // The controller is only toggled here, so asking for the theme already in use must do nothing.
    // Any mode other than Dark counts as light.
    if ((mode->state() == ThemeModeController::Mode::Dark) != dark)
        mode->toggle();
}

void InboxScreenFixture::saveScreen(const QString& name) {
    const QString dir = qEnvironmentVariable("ZELK_SCREENS_DIR");
    // Leaves before the wait below, so ordinary runs do not lose a second for each picture.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Lets the rows' colour animation after a theme switch finish.
    QTest::qWait(1000);
    QVERIFY(window()->grabWindow().save(QDir(dir).filePath(name)));
}

} // namespace zelk::test
