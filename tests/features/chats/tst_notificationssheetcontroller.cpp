#include "TestServer.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/async/SessionLoaders.h"
#include "features/chats/NotificationsSheetController.h"
#include "support/AwaitTask.h"
#include "support/InMemoryPlatform.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// An app context over the service at `serverUrl`, made current, signed in as `user` unless
// it has no token.
std::unique_ptr<AppContext> contextOn(const QUrl& serverUrl, const TestUser& user) {
    auto context = std::make_unique<AppContext>(inMemoryPlatform(serverUrl));
    AppContext::setCurrent(context.get());
    SessionController* session = context->sessionProvider();
    if (!QTest::qWaitFor([session] { return session->state().hasRestored; }))
        qWarning("the stored session was never restored");
    if (!user.token.isEmpty()) {
        await(session->save(Session{.authToken = user.token,
                                    .userId = user.userId,
                                    .deviceId = user.deviceId,
                                    .deviceName = u"ZELK test"_s,
                                    .hasRestored = true}));
    }
    return context;
}

// An address on loopback where nothing listens.
QUrl closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    QUrl url(u"http://127.0.0.1"_s);
    url.setPort(probe.serverPort());
    return url;
}

} // namespace

// The notifications sheet over the demo service, where "demo" has an unread notification:
// it opens once the shared loader has a result, and opening a card marks it read, makes the
// loader fetch again and asks for the author's profile.
class NotificationsSheetControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    TestUser m_demo;

private slots:
    void initTestCase() {
        server::DevServerOptions options;
        options.demo = true;
        m_server = std::make_unique<TestServer>(options);
        m_demo = m_server->signIn(u"demo"_s, u"zelk-demo"_s);
    }

    void cleanupTestCase() { m_server.reset(); }

    void opensTheListAndThenTheAuthorsProfile() {
        const auto context = contextOn(m_server->baseUrl(), m_demo);
        NotificationsSheetController sheet;
        AppNotificationsLoader& loader = *context->appNotificationsProvider();
        QSignalSpy opened(&sheet, &NotificationsSheetController::sheetRequested);
        QSignalSpy notices(&sheet, &NotificationsSheetController::noticeRequested);

        // Opened while the loader still fetches: the sheet waits for it.
        QVERIFY(loader.isLoading());
        sheet.open();
        QVERIFY(sheet.loading()->busy());
        QTRY_COMPARE(opened.size(), 1);
        QTRY_VERIFY(!sheet.loading()->busy());
        QVERIFY(notices.isEmpty());

        const auto before = loader.state().data();
        QVERIFY(before.unreadCount >= 1);
        QCOMPARE(sheet.subtitle(), QString::number(before.unreadCount) + u" новых"_s);
        NotificationListModel* items = sheet.items();
        QCOMPARE(items->rowCount(), before.notifications.size());
        const AppNotification first = before.notifications.first();
        QVERIFY(first.isUnread());
        QCOMPARE(items->data(items->index(0), NotificationListModel::UnreadRole), QVariant(true));
        QVERIFY(items->data(items->index(0), NotificationListModel::PreviewRole)
                    .toString()
                    .startsWith(u"Новая запись на стене"_s));

        QSignalSpy profile(&sheet, &NotificationsSheetController::profileRequested);
        sheet.openNotification(0);
        QTRY_COMPARE(profile.size(), 1);
        QCOMPARE(profile.at(0).at(0).toString(), AppRouter::profileLocation(first.actorUserId));
        // The loader fetched again after the mark: the bell's count drops by the one read.
        QTRY_VERIFY(!loader.isRefreshing() &&
                    loader.state().data().unreadCount == before.unreadCount - 1);
        QVERIFY(!loader.state().data().notifications.first().isUnread());
    }

    void aFailedLoadShowsANoticeInsteadOfTheSheet() {
        const auto context = contextOn(closedPort(), m_demo);
        NotificationsSheetController sheet;
        AppNotificationsLoader& loader = *context->appNotificationsProvider();
        QTRY_VERIFY(loader.hasError());
        QSignalSpy opened(&sheet, &NotificationsSheetController::sheetRequested);
        QSignalSpy notices(&sheet, &NotificationsSheetController::noticeRequested);
        QSignalSpy loaderChanges(&loader, &AsyncLoaderBase::stateChanged);
        sheet.open();
        // The earlier failure is not taken as the answer: it is fetched again, with the
        // progress shown rather than the failure.
        QVERIFY(loader.isLoading());
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(),
                 u"Не удалось загрузить уведомления: "_s + loader.errorText());
        QVERIFY(!loader.errorText().isEmpty());
        QCOMPARE(loaderChanges.size(), 2);
        QVERIFY(opened.isEmpty());
        QVERIFY(!sheet.loading()->busy());
    }

    void signedOutOpensNothing() {
        const auto context = contextOn(m_server->baseUrl(), TestUser{});
        NotificationsSheetController sheet;
        QSignalSpy opened(&sheet, &NotificationsSheetController::sheetRequested);
        sheet.open();
        QVERIFY(!sheet.loading()->busy());
        QTest::qWait(50);
        QVERIFY(opened.isEmpty());
    }
};

QTEST_MAIN(NotificationsSheetControllerTest)
#include "tst_notificationssheetcontroller.moc"
