#include "platform/FreedesktopNotifier.h"
#include "support/TestNotificationService.h"

#include <QDBusConnectionInterface>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zelk::test::TestNotificationService;

// Desktop notices over a private session bus, with a test notification service listening.
class FreedesktopNotifierTest : public QObject {
    Q_OBJECT

    static std::unique_ptr<zelk::FreedesktopNotifier> notifier() {
        return std::make_unique<zelk::FreedesktopNotifier>(
            QDBusConnection::sessionBus(), u"ZELK Messenger"_s, u"app.zelk.Messenger"_s);
    }

private slots:
    // One notice per room: the next of a room replaces it, another room gets its own. Notices
    // of a room given while its previous one is still on its way wait for its id, and only the
    // newest of them is sent.
    void noticesReachTheServiceOnePerRoom() {
        TestNotificationService service;
        QVERIFY(service.isRegistered());
        auto desktop = notifier();
        desktop->show({.key = u"r1"_s, .title = u"Боб"_s, .body = u"Привет <b>&"_s});
        desktop->show({.key = u"r1"_s, .title = u"Боб"_s, .body = u"Ещё"_s});
        desktop->show({.key = u"r2"_s, .title = u"Команда"_s, .body = u"Всем"_s});
        desktop->show({.key = u"r1"_s, .title = u"Боб"_s, .body = u"И ещё"_s});
        QTRY_COMPARE(service.notices().size(), 3);
        QTest::qWait(100);
        QCOMPARE(service.notices().size(), 3);

        const auto notices = service.notices();
        const TestNotificationService::Notice first = notices.at(0);
        QCOMPARE(first.appName, u"ZELK Messenger"_s);
        QCOMPARE(first.replacesId, 0u);
        QCOMPARE(first.summary, u"Боб"_s);
        // The service reads markup: the message's text is shown as written.
        QCOMPARE(first.body, u"Привет &lt;b&gt;&amp;"_s);
        QVERIFY(first.actions.contains(u"default"_s));
        QCOMPARE(first.hints.value(u"desktop-entry"_s).toString(), u"app.zelk.Messenger"_s);

        // The room's newest notice replaces its first; the other room's stands beside it.
        QCOMPARE(notices.at(1).body, u"Всем"_s);
        QCOMPARE(notices.at(1).replacesId, 0u);
        QVERIFY(notices.at(1).id != first.id);
        QCOMPARE(notices.at(2).body, u"И ещё"_s);
        QCOMPARE(notices.at(2).replacesId, first.id);

        // A later notice of the room replaces the same one.
        desktop->show({.key = u"r1"_s, .title = u"Боб"_s, .body = u"Последнее"_s});
        QTRY_COMPARE(service.notices().size(), 4);
        QCOMPARE(service.notices().at(3).replacesId, first.id);
    }

    void bodyStaysAsWrittenWithoutMarkup() {
        TestNotificationService service({u"body"_s, u"actions"_s});
        auto desktop = notifier();
        // The capabilities are asked for once, before the first notice goes out.
        QTest::qWait(200);
        desktop->show({.key = u"r1"_s, .title = u"Боб"_s, .body = u"a < b"_s});
        QTRY_COMPARE(service.notices().size(), 1);
        QCOMPARE(service.notices().first().body, u"a < b"_s);
    }

    void activatingANoticeNamesItsRoom() {
        TestNotificationService service;
        auto desktop = notifier();
        QSignalSpy activated(desktop.get(), &zelk::DesktopNotifier::activated);
        desktop->show({.key = u"r1"_s, .title = u"Боб"_s, .body = u"Привет"_s});
        desktop->show({.key = u"r2"_s, .title = u"Ева"_s, .body = u"Привет"_s});
        QTRY_COMPARE(service.notices().size(), 2);

        service.activate(service.notices().at(1).id);
        service.activate(4242); // another application's notice
        QTRY_COMPARE(activated.size(), 1);
        QTest::qWait(100);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), u"r2"_s);
    }

    // Without a notification service nothing is shown and one line says why.
    void withoutAServiceNothingIsShown() {
        const QStringList activatable =
            QDBusConnection::sessionBus().interface()->activatableServiceNames();
        if (activatable.contains(zelk::FreedesktopNotifier::service))
            QSKIP("this bus starts a notification service on demand");
        auto desktop = notifier();
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(u"^Desktop notifications are off: "_s
                                                u"org.freedesktop.DBus.Error.ServiceUnknown"_s));
        desktop->show({.key = u"r1"_s, .title = u"Боб"_s, .body = u"Привет"_s});
        desktop->show({.key = u"r2"_s, .title = u"Боб"_s, .body = u"Привет"_s});
        QTest::qWait(300);
    }
};

QTEST_GUILESS_MAIN(FreedesktopNotifierTest)
#include "tst_freedesktopnotifier.moc"
