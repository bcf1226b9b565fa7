#include "TestServer.h"
#include "TwoUserFixture.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/InMemoryAppLifecycle.h"
#include "realtime/InboxSyncController.h"
#include "support/AwaitTask.h"
#include "support/InMemoryPlatform.h"
#include "support/TestNotificationService.h"
#include "support/WarningLog.h"
#include "theme/ThemeModeController.h"
#include "zelkcore.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

// The app's window signed in as alice while bob writes to her: the banner in the window's
// overlay layer, above an open sheet, and the desktop's notices (a test notification service
// on a private session bus) while the window is on screen but not active.
class NewMessageAlertsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TwoUserFixture> m_people;
    std::unique_ptr<test::TestNotificationService> m_desktop;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QWindow> m_otherWindow;
    std::unique_ptr<test::WarningLog> m_warnings;
    QString m_roomId;
    int m_sent = 0;

    QQuickWindow* window() const {
        return qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
    }
    InboxSyncController* sync() const {
        return window()->findChild<InboxSyncController*>(u"inboxSync"_s);
    }
    // The banner shown now, an entry of the window's overlay layer, or none.
    QObject* bannerEntry() const {
        auto* bridge = window()->findChild<QQuickItem*>(u"inboxSyncBridge"_s);
        return bridge->property("banner").value<QObject*>();
    }
    // The banner's card.
    QQuickItem* banner() const {
        QObject* entry = bannerEntry();
        return entry ? entry->property("background").value<QQuickItem*>() : nullptr;
    }
    QString bannerText() const {
        QObject* entry = bannerEntry();
        return entry ? entry->property("text").toString() : QString();
    }

    // Bob writes; alice's app polls at once, as it does on each return to the foreground.
    void bobWrites(const QString& text) {
        m_people->http.sendMessage(m_people->bob, m_roomId, u"m%1"_s.arg(++m_sent), text,
                                   {{u"sentAt"_s, ChatMessage::currentSentAt()}});
        auto* lifecycle = static_cast<InMemoryAppLifecycle*>(m_context->appLifecycle());
        lifecycle->setForeground(false);
        lifecycle->setForeground(true);
    }

    void activate(QWindow* target) {
        target->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(target));
    }

    void saveScreen(const QString& name) {
        const QString dir = qEnvironmentVariable("ZELK_SCREENS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(400); // the banner's slide and the theme's colour change
        QVERIFY(window()->grabWindow().save(QDir(dir).filePath(name)));
    }

private slots:
    void init() {
        m_warnings = std::make_unique<test::WarningLog>();
        m_people = std::make_unique<test::TwoUserFixture>();
        m_roomId = m_people->http.openDirect(m_people->alice, m_people->bob.userId);
        m_desktop = std::make_unique<test::TestNotificationService>();
        QVERIFY(m_desktop->isRegistered());

        PlatformLayers platform = test::inMemoryPlatform(m_people->server.baseUrl());
        platform.desktopNotifier = std::make_unique<FreedesktopNotifier>(
            QDBusConnection::sessionBus(), u"ZELK Messenger"_s, u"app.zelk.Messenger"_s);
        platform.preferences->setString(u"zelk_theme_mode"_s, u"light"_s);
        m_context = std::make_unique<AppContext>(std::move(platform));
        SessionController* session = m_context->sessionProvider();
        QTRY_VERIFY(session->state().hasRestored);
        const test::TestUser& alice = m_people->alice;
        test::awaitValue(session->save({.authToken = alice.token,
                                        .userId = alice.userId,
                                        .deviceId = alice.deviceId,
                                        .deviceName = u"test"_s,
                                        .hasRestored = true}));

        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(zelk::start(*m_engine, *m_context));
        window()->resize(420, 760);
        QTRY_COMPARE(m_context->appRouter()->location(), u"/chats"_s);
        // The window of another application, for the user to work in.
        m_otherWindow = std::make_unique<QWindow>();
        m_otherWindow->resize(200, 200);
        m_otherWindow->show();
        activate(window());
        m_sent = 0;
    }

    void cleanup() {
        m_otherWindow.reset();
        m_engine.reset();
        m_context.reset();
        m_desktop.reset();
        m_people.reset();
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
        m_warnings.reset();
    }

    void bannerShowsAboveAnOpenSheet() {
        for (const bool dark : {false, true}) {
            if (dark)
                m_context->themeModeProvider()->toggle();
            bobWrites(dark ? u"Вечером созвонимся?"_s : u"Привет! Как дела?"_s);
            QTRY_COMPARE(bannerText(), dark ? u"Новое сообщение: Вечером созвонимся?"_s
                                            : u"Новое сообщение: Привет! Как дела?"_s);
            saveScreen(dark ? u"banner-over-inbox-dark.png"_s : u"banner-over-inbox-light.png"_s);

            QQmlComponent sheetComponent(m_engine.get());
            sheetComponent.setData("import QtQuick\nimport QtQuick.Controls\nimport Zelk\n"
                                   "ZelkBottomSheet { height: parent.height * 0.85\n"
                                   "  contentItem: Label { text: \"Лист\"; font.pixelSize: 22 } }",
                                   QUrl(u"qrc:/Zelk/TestSheet.qml"_s));
            std::unique_ptr<QObject> sheet(sheetComponent.createWithInitialProperties(
                {{u"parent"_s, QVariant::fromValue(window()->contentItem())}}));
            QVERIFY2(sheet, qPrintable(sheetComponent.errorString()));
            QMetaObject::invokeMethod(sheet.get(), "open");
            QTRY_VERIFY(sheet->property("opened").toBool());

            bobWrites(u"Ты тут?"_s);
            QTRY_COMPARE(bannerText(), u"Новое сообщение: Ты тут?"_s);
            QQuickItem* entry = banner()->parentItem();
            QTRY_COMPARE(entry->y(), 12.0);
            QTRY_COMPARE(entry->opacity(), 1.0);
            // In the overlay layer, the topmost item where the banner is drawn is the banner,
            // not the sheet or its dimmer.
            QQuickItem* layer = entry->parentItem();
            QCOMPARE(layer->metaObject()->className(), "QQuickOverlay");
            const QPointF centre = entry->mapToItem(layer, entry->boundingRect().center());
            QCOMPARE(layer->childAt(centre.x(), centre.y()), entry);
            const QPoint pixel = banner()->mapToScene({40, 6}).toPoint();
            const QColor drawn = window()->grabWindow().pixelColor(pixel);
            const QColor card(u"#1f2329"_s);
            QVERIFY2(qAbs(drawn.red() - card.red()) + qAbs(drawn.green() - card.green()) +
                             qAbs(drawn.blue() - card.blue()) <=
                         6,
                     qPrintable(drawn.name()));
            saveScreen(dark ? u"banner-over-sheet-dark.png"_s : u"banner-over-sheet-light.png"_s);

            // A tap takes it away and nothing else, near its edge too: the sheet under it stays
            // open.
            QTest::mouseClick(window(), Qt::LeftButton, {}, pixel);
            QTRY_COMPARE(bannerText(), QString());
            QTest::qWait(100);
            QVERIFY(sheet->property("opened").toBool());
            // A tap on the dimmed window still dismisses the sheet.
            QTest::mouseClick(window(), Qt::LeftButton, {}, pixel);
            QTRY_VERIFY(!sheet->property("visible").toBool());
        }
    }

    void desktopNoticesOnlyWhileTheWindowIsInactive() {
        QSignalSpy announced(sync(), &InboxSyncController::messageAnnounced);
        bobWrites(u"Пока окно активно"_s);
        QTRY_COMPARE(announced.size(), 1);
        QTest::qWait(200);
        QCOMPARE(m_desktop->notices().size(), 0);

        activate(m_otherWindow.get());
        QVERIFY(!window()->isActive());
        bobWrites(u"Привет из фона"_s);
        QTRY_COMPARE(m_desktop->notices().size(), 1);
        const auto notice = m_desktop->notices().first();
        QCOMPARE(notice.summary, m_people->bob.userId);
        QCOMPARE(notice.body, u"Привет из фона"_s);

        // Polled again, the same message raises nothing more.
        const qsizetype before = announced.size();
        bobWrites(u"Ещё одно"_s);
        QTRY_COMPARE(announced.size(), before + 1);
        QTRY_COMPARE(m_desktop->notices().size(), 2);
        QCOMPARE(m_desktop->notices().at(1).replacesId, notice.id);
        auto* lifecycle = static_cast<InMemoryAppLifecycle*>(m_context->appLifecycle());
        lifecycle->setForeground(false);
        lifecycle->setForeground(true);
        QTest::qWait(500);
        QCOMPARE(m_desktop->notices().size(), 2);

        // Activating the notice brings the window forward with the conversation.
        m_desktop->activate(notice.id);
        QTRY_COMPARE(m_context->appRouter()->location(), AppRouter::chatLocation(m_roomId));
        QTRY_VERIFY(window()->isActive());
        m_warnings->removeIf(
            [](const QString& line) { return line == u"This plugin does not support raise()"_s; });
        m_warnings->removeIf(
            [](const QString& line) { return line == u"This plugin does not support raise()"_s; });

        // The conversation on screen gets no notice of its own messages.
        activate(m_otherWindow.get());
        bobWrites(u"В открытом чате"_s);
        // Announced from the queue, or taken live by the conversation: either way no notice.
        if (!QTest::qWaitFor([&] { return announced.size() == before + 2; }, 3000))
            qInfo("the open conversation took the message live");
        QTest::qWait(200);
        QCOMPARE(m_desktop->notices().size(), 2);
    }
};

} // namespace zelk

QTEST_MAIN(zelk::NewMessageAlertsTest)
#include "tst_newmessagealerts.moc"
