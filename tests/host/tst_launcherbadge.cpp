/*
 * Drives the badge path from the app's push service through a platform channel to the launcher
 * object, and observes the resulting D-Bus signal from a second connection that plays the dock.
 * Separate cases hand malformed calls straight to the channel handler and send an update with no
 * bus to reach. The first test needs a running session bus and an event loop, because the signal
 * arrives asynchronously. The listener has to be subscribed before a count is sent, since D-Bus
 * does not replay signals to late subscribers.
 */
#include "BadgeChannel.h"
#include "UnityLauncherBadge.h"

#include "notifications/PushNotificationsService.h"
#include "platform/PlatformChannels.h"
#include "support/AwaitTask.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

// Listens on its own connection to the session bus for launcher entry updates, as a dock does.
class LauncherListener : public QObject {
    Q_OBJECT

public:
    LauncherListener()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"dock"_s)) {
        // Empty service and path match any sender and object, so just the interface and signal
        // name filter. The slot is named by string, so its parameter types must agree with the
        // signal's arguments for delivery to work.
        m_bus.connect({}, {}, UnityLauncherBadge::interface, u"Update"_s, this,
                      SLOT(onUpdate(QString, QVariantMap)));
    }
    // Named connections are kept by Qt until disconnected; releasing the name lets the next data
    // row open a fresh one.
    ~LauncherListener() override { QDBusConnection::disconnectFromBus(u"dock"_s); }

signals:
    void updated(const QString& appUri, const QVariantMap& properties);

private slots:
    // Passes the D-Bus signal on as an ordinary Qt signal, which QSignalSpy can record.
    void onUpdate(const QString& appUri, const QVariantMap& properties) {
        emit updated(appUri, properties);
    }

private:
    QDBusConnection m_bus;
};

} // namespace

// The host's badge receiver on a private session bus: what reaches the launcher for each
// count the app sends, and what happens to malformed calls and without a bus.
class LauncherBadgeTest : public QObject {
    Q_OBJECT

private slots:
    void countReachesTheLauncher_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<bool>("visible");
        QTest::newRow("unread") << qint64(15) << qint64(15) << true;
        QTest::newRow("over the limit") << qint64(12000) << qint64(9999) << true;
        QTest::newRow("none hides the badge") << qint64(0) << qint64(0) << false;
    }
    void countReachesTheLauncher() {
        QFETCH(qint64, count);
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        LauncherListener dock;
        QSignalSpy updates(&dock, &LauncherListener::updated);
        zelk::PlatformChannels channels;
        UnityLauncherBadge launcher(QDBusConnection::sessionBus(), u"app.zelk.Messenger"_s);
        channels.registerHandler(zelk::PushNotificationsService::channel,
                                 badgeChannelHandler([&](int n) { launcher.show(n); }));
        zelk::PushNotificationsService push(channels);

        zelk::test::awaitValue(push.setBadgeCount(count));
        // The finished call does not mean that the dock has heard the signal yet, so this keeps
        // processing events until it arrives.
        QTRY_COMPARE(updates.size(), 1);
        QCOMPARE(updates.first().at(0).toString(), u"application://app.zelk.Messenger.desktop"_s);
        const QVariantMap properties = updates.first().at(1).toMap();
        // Checks the type as well as the value, because toLongLong below would quietly convert any
        // other numeric type.
        QCOMPARE(properties.value(u"count"_s).typeId(), QMetaType::LongLong);
        QTEST(properties.value(u"count"_s).toLongLong(), "shown");
        QTEST(properties.value(u"count-visible"_s).toBool(), "visible");
    }

    void malformedCallsAreRefused_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::newRow("unknown method") << u"setBadge"_s << QVariantList{QVariantMap{{"count", 1}}};
        QTest::newRow("no arguments") << u"setBadgeCount"_s << QVariantList{};
        QTest::newRow("count as text")
            << u"setBadgeCount"_s << QVariantList{QVariantMap{{"count", u"3"_s}}};
        QTest::newRow("negative") << u"setBadgeCount"_s << QVariantList{QVariantMap{{"count", -1}}};
        // The handler throws for 10000 instead of lowering it, while 12000 sent through
        // setBadgeCount ends up as 9999.
        QTest::newRow("over the limit")
            << u"setBadgeCount"_s << QVariantList{QVariantMap{{"count", 10000}}};
    }
    void malformedCallsAreRefused() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QList<int> shown;
        const auto handler = badgeChannelHandler([&](int n) { shown << n; });
        // The handler is called without a channel in between, so its exception reaches the test
        // directly. The list then proves that nothing was shown before the throw.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, handler(method, arguments));
        QVERIFY(shown.isEmpty());
    }

    // Without a session bus each update fails quietly: one log line, nothing thrown.
    void withoutABusEachUpdateLeavesOneLine() {
        const QDBusConnection nowhere =
            QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"nowhere"_s);
        QVERIFY(!nowhere.isConnected());
        UnityLauncherBadge launcher(nowhere, u"app.zelk.Messenger"_s);
        zelk::PlatformChannels channels;
        channels.registerHandler(zelk::PushNotificationsService::channel,
                                 badgeChannelHandler([&](int n) { launcher.show(n); }));
        zelk::PushNotificationsService push(channels);
        // Has to be registered before the update; Qt Test also fails the case if the expected
        // message never appears.
        QTest::ignoreMessage(QtInfoMsg, "App badge update failed: no D-Bus session bus");
        QVERIFY(zelk::test::await(push.setBadgeCount(4)).failureText().isEmpty());
    }
};

QTEST_GUILESS_MAIN(LauncherBadgeTest)
#include "tst_launcherbadge.moc"
