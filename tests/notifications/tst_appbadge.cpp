#include "api/ScriptedHttpServer.h"
#include "core/AppContext.h"
#include "core/SessionController.h"
#include "core/inbox/InboxController.h"
#include "notifications/AppBadgeController.h"
#include "notifications/PushNotificationsService.h"
#include "platform/InMemoryAppLifecycle.h"
#include "platform/PlatformChannels.h"
#include "support/AwaitTask.h"
#include "support/InMemoryPlatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zelk::test::RecordedRequest;
using zelk::test::ScriptedHttpServer;

namespace zelk {

namespace {

Contact row(const QString& kind, int unread) {
    Contact contact;
    contact.roomId = kind + QString::number(unread);
    contact.kind = kind;
    contact.unreadCount = unread;
    return contact;
}

// A contact list of three conversations with 3, 0 and 12 unread messages; it fails while
// `failing` is set.
class ScriptedContacts {
public:
    bool failing = false;
    int delayMs = 0;

    QUrl baseUrl() const { return m_server.baseUrl(); }
    qsizetype requests() const { return m_server.requests().size(); }

private:
    ScriptedHttpServer::Reply answer(const RecordedRequest&) const {
        if (failing)
            return {.raw = ScriptedHttpServer::response(500, "application/json", "{}")};
        QJsonArray rows;
        for (int unread : {3, 0, 12})
            rows.append(
                QJsonObject{{u"roomId"_s, QString::number(unread)}, {u"unreadCount"_s, unread}});
        const QByteArray body = QJsonDocument(QJsonObject{{u"contacts"_s, rows}}).toJson();
        return {.raw = ScriptedHttpServer::response(200, "application/json", body),
                .delayMs = delayMs};
    }

    ScriptedHttpServer m_server{[this](const RecordedRequest& r) { return answer(r); }};
};

} // namespace

// The badge: the unread total of the inbox, clamped, sent over the "zelk/notifications"
// channel when it changes and on every return to the foreground.
class AppBadgeTest : public QObject {
    Q_OBJECT

    PlatformChannels m_channels;
    QList<QVariant> m_sent;
    std::unique_ptr<ScriptedContacts> m_service;
    std::unique_ptr<AppContext> m_context;

    AppContext& context() {
        if (!m_context) {
            PlatformLayers platform = test::inMemoryPlatform(m_service->baseUrl());
            platform.channels = &m_channels;
            m_context = std::make_unique<AppContext>(std::move(platform));
            SessionController* session = m_context->sessionProvider();
            if (!QTest::qWaitFor([session] { return session->state().hasRestored; }))
                qWarning("the stored session was never restored");
        }
        return *m_context;
    }
    void signIn() {
        test::awaitValue(context().sessionProvider()->save({.authToken = u"t"_s,
                                                            .userId = u"alice"_s,
                                                            .deviceId = u"d"_s,
                                                            .deviceName = u"test"_s,
                                                            .hasRestored = true}));
    }
    void setForeground(bool foreground) {
        static_cast<InMemoryAppLifecycle*>(context().appLifecycle())->setForeground(foreground);
    }

private slots:
    void init() {
        m_service = std::make_unique<ScriptedContacts>();
        m_sent.clear();
        m_channels.registerHandler(u"zelk/notifications"_s,
                                   [this](const QString& method, const QVariantList& arguments) {
                                       if (method == u"setBadgeCount")
                                           m_sent << arguments.value(0).toMap().value(u"count"_s);
                                       return QVariant();
                                   });
    }
    void cleanup() {
        m_context.reset();
        m_service.reset();
    }

    void unreadTotal_data() {
        QTest::addColumn<QList<Contact>>("rows");
        QTest::addColumn<qint64>("total");
        QTest::newRow("no rows") << QList<Contact>{} << qint64(0);
        QTest::newRow("3, 0 and 12")
            << QList<Contact>{row(u"direct"_s, 3), row(u"group"_s, 0), row(u"direct"_s, 12)}
            << qint64(15);
        QTest::newRow("walls are not in the inbox")
            << QList<Contact>{row(u"direct"_s, 2), row(u"wall"_s, 40)} << qint64(2);
    }
    void unreadTotal() {
        QFETCH(QList<Contact>, rows);
        QTEST(AppBadgeController::unreadCount(rows), "total");
    }

    void countIsClampedOnTheChannel_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<int>("sent");
        QTest::newRow("within") << qint64(15) << 15;
        QTest::newRow("upper bound") << qint64(9999) << 9999;
        QTest::newRow("over") << qint64(12000) << 9999;
        QTest::newRow("negative") << qint64(-3) << 0;
    }
    void countIsClampedOnTheChannel() {
        QFETCH(qint64, count);
        QFETCH(int, sent);
        PushNotificationsService push(m_channels);
        test::awaitValue(push.setBadgeCount(count));
        QCOMPARE(m_sent, QList<QVariant>{sent});
    }

    // Each failed update leaves one log line and completes normally.
    void missingReceiverLeavesOneLogLinePerUpdate() {
        PlatformChannels none;
        PushNotificationsService push(none);
        for (int count : {1, 2}) {
            QTest::ignoreMessage(QtInfoMsg, "App badge update failed: no platform handler for "
                                            "setBadgeCount on channel zelk/notifications");
            QVERIFY(test::await(push.setBadgeCount(count)).failureText().isEmpty());
        }
    }

    // 0 before the inbox has loaded, the total once it has, 0 again on sign-out.
    void badgeFollowsTheInboxAndTheSession() {
        m_service->delayMs = 200;
        signIn();
        AppBadgeController bridge(context());
        QTRY_COMPARE(m_sent, QList<QVariant>{0});
        QTRY_COMPARE(m_sent, (QList<QVariant>{0, 15}));
        test::awaitValue(context().sessionProvider()->clear());
        QTRY_COMPARE(m_sent, (QList<QVariant>{0, 15, 0}));
    }

    void returnToTheForegroundSendsTheCountAgain() {
        signIn();
        AppBadgeController bridge(context());
        QTRY_COMPARE(m_sent, (QList<QVariant>{0, 15}));
        setForeground(false);
        setForeground(true);
        QTRY_COMPARE(m_sent, (QList<QVariant>{0, 15, 15}));
    }

    // The inbox failed its first load: the return to the foreground reloads it and sends
    // nothing until its rows arrive.
    void returnWithAnUnloadedInboxReloadsItFirst() {
        m_service->failing = true;
        signIn();
        AppBadgeController bridge(context());
        QTRY_VERIFY(context().contactsProvider()->hasError());
        QTRY_COMPARE(m_sent, QList<QVariant>{0});
        const qsizetype loads = m_service->requests();
        m_service->failing = false;
        m_service->delayMs = 200;
        setForeground(false);
        setForeground(true);
        QTRY_COMPARE(m_service->requests(), loads + 1);
        QCOMPARE(m_sent, QList<QVariant>{0});
        QTRY_COMPARE(m_sent, (QList<QVariant>{0, 15}));
    }
};

} // namespace zelk

QTEST_GUILESS_MAIN(zelk::AppBadgeTest)
#include "tst_appbadge.moc"
