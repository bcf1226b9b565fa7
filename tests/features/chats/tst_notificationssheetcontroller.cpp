#include "TestServer.h"

#include "api/ApiClient.h"
#include "api/AppNotificationsApi.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/SessionRepository.h"
#include "core/async/SessionLoaders.h"
#include "features/chats/NotificationsSheetController.h"
#include "platform/InMemoryPreferences.h"
#include "platform/InMemorySecureStore.h"
#include "support/AwaitTask.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

// The notifications sheet over the demo service, where "demo" has an unread notification:
// it opens once the shared loader has a result, and opening a card marks it read, makes the
// loader fetch again and asks for the author's profile.
class NotificationsSheetControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<AppNotificationsApi> m_api;
    InMemorySecureStore m_store;
    InMemoryPreferences m_preferences;
    std::unique_ptr<SessionRepository> m_repository;
    std::unique_ptr<SessionController> m_session;

    std::unique_ptr<NotificationsSheetController> sheetOver(AsyncLoaderBase* loader) {
        auto sheet = std::make_unique<NotificationsSheetController>();
        sheet->setNotificationsApi(m_api.get());
        sheet->setProperty("notifications", QVariant::fromValue(loader));
        sheet->setProperty("session", QVariant::fromValue(m_session.get()));
        sheet->setProperty("serverUrl", m_server->baseUrl());
        return sheet;
    }

private slots:
    void initTestCase() {
        server::DevServerOptions options;
        options.demo = true;
        m_server = std::make_unique<TestServer>(options);
        const TestUser demo = m_server->signIn(u"demo"_s, u"zelk-demo"_s);
        m_client = std::make_unique<ApiClient>(m_server->baseUrl());
        m_api = std::make_unique<AppNotificationsApi>(m_client.get());
        m_repository = std::make_unique<SessionRepository>(m_store, m_preferences);
        m_session = std::make_unique<SessionController>(*m_repository);
        QTRY_VERIFY(m_session->state().hasRestored);
        await(m_session->save(Session{.authToken = demo.token,
                                      .userId = demo.userId,
                                      .deviceId = demo.deviceId,
                                      .deviceName = u"ZELK test"_s,
                                      .hasRestored = true}));
    }

    void cleanupTestCase() {
        m_session.reset();
        m_repository.reset();
        m_api.reset();
        m_client.reset();
        m_server.reset();
    }

    void opensTheListAndThenTheAuthorsProfile() {
        AppNotificationsLoader loader(*m_session, [this](Session session) {
            return loadAppNotifications(m_api.get(), session);
        });
        auto sheet = sheetOver(&loader);
        QSignalSpy opened(sheet.get(), &NotificationsSheetController::sheetRequested);
        QSignalSpy notices(sheet.get(), &NotificationsSheetController::noticeRequested);

        // Opened while the loader still fetches: the sheet waits for it.
        QVERIFY(loader.isLoading());
        sheet->open();
        QVERIFY(sheet->waiting());
        QTRY_COMPARE(opened.size(), 1);
        QVERIFY(!sheet->waiting());
        QVERIFY(notices.isEmpty());

        const auto before = loader.state().data();
        QVERIFY(before.unreadCount >= 1);
        QCOMPARE(sheet->subtitle(), QString::number(before.unreadCount) + u" новых"_s);
        NotificationListModel* items = sheet->items();
        QCOMPARE(items->rowCount(), before.notifications.size());
        const AppNotification first = before.notifications.first();
        QVERIFY(first.isUnread());
        QCOMPARE(items->data(items->index(0), NotificationListModel::UnreadRole), QVariant(true));
        QVERIFY(items->data(items->index(0), NotificationListModel::PreviewRole)
                    .toString()
                    .startsWith(u"Новая запись на стене"_s));

        QSignalSpy profile(sheet.get(), &NotificationsSheetController::profileRequested);
        sheet->openNotification(0);
        QTRY_COMPARE(profile.size(), 1);
        QCOMPARE(profile.at(0).at(0).toString(), AppRouter::profileLocation(first.actorUserId));
        // The loader fetched again after the mark: the bell's count drops by the one read.
        QTRY_VERIFY(loader.state().hasData() &&
                    loader.state().data().unreadCount == before.unreadCount - 1);
        QVERIFY(!loader.state().data().notifications.first().isUnread());
    }

    void aFailedLoadShowsANoticeInsteadOfTheSheet() {
        int attempts = 0;
        AppNotificationsLoader loader(*m_session,
                                      [&attempts](Session) -> QCoro::Task<AppNotificationsResult> {
                                          ++attempts;
                                          throw std::runtime_error("service unavailable");
                                          co_return AppNotificationsResult{};
                                      });
        QTRY_VERIFY(loader.hasError());
        auto sheet = sheetOver(&loader);
        QSignalSpy opened(sheet.get(), &NotificationsSheetController::sheetRequested);
        QSignalSpy notices(sheet.get(), &NotificationsSheetController::noticeRequested);
        sheet->open();
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(),
                 u"Не удалось загрузить уведомления: service unavailable"_s);
        // The earlier failure was not taken as the answer: it was fetched again.
        QCOMPARE(attempts, 2);
        QVERIFY(opened.isEmpty());
        QVERIFY(!sheet->waiting());
    }

    void signedOutOpensNothing() {
        InMemorySecureStore store;
        InMemoryPreferences preferences;
        SessionRepository repository(store, preferences);
        SessionController signedOut(repository);
        QTRY_VERIFY(signedOut.state().hasRestored);
        AppNotificationsLoader loader(signedOut, [this](Session session) {
            return loadAppNotifications(m_api.get(), session);
        });
        auto sheet = sheetOver(&loader);
        sheet->setProperty("session", QVariant::fromValue(&signedOut));
        QSignalSpy opened(sheet.get(), &NotificationsSheetController::sheetRequested);
        sheet->open();
        QVERIFY(!sheet->waiting());
        QTest::qWait(50);
        QVERIFY(opened.isEmpty());
    }
};

QTEST_MAIN(NotificationsSheetControllerTest)
#include "tst_notificationssheetcontroller.moc"
