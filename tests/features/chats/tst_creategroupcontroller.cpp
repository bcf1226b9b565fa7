#include "core/inbox/InboxFixture.h"

#include "api/RoomsApi.h"
#include "core/AppRouter.h"
#include "core/inbox/InboxController.h"
#include "features/chats/CreateGroupController.h"
#include "support/AwaitTask.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

// The create-group sheet's state over alice's real inbox (one direct chat, with bob): what
// stops a request, the group it creates, and a refused request.
class CreateGroupControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InboxFixture> m_fixture;
    std::unique_ptr<RoomsApi> m_rooms;
    std::unique_ptr<InboxController> m_inbox;
    std::unique_ptr<CreateGroupController> m_group;

private slots:
    void init() {
        m_fixture = std::make_unique<InboxFixture>();
        m_fixture->signInAlice();
        m_inbox = std::make_unique<InboxController>(*m_fixture->api, *m_fixture->session);
        QVERIFY(await(m_inbox->refresh()).failureText().isEmpty());
        m_group = std::make_unique<CreateGroupController>();
        m_rooms = std::make_unique<RoomsApi>(m_fixture->api.get());
        m_group->setRoomsApi(m_rooms.get());
        m_group->setProperty("session", QVariant::fromValue(m_fixture->session.get()));
        m_group->setInbox(m_inbox.get());
    }

    void cleanup() {
        m_group.reset();
        m_inbox.reset();
        m_rooms.reset();
        m_fixture.reset();
    }

    void offersBobAndCountsTheChoice() {
        QCOMPARE(m_group->candidates()->rowCount(), 1);
        QCOMPARE(m_group->counterText(), u"1 контактов"_s);
        QCOMPARE(m_group->emptyText(), QString());
        m_group->setMemberSearch(u"zzz"_s);
        QCOMPARE(m_group->counterText(), u"0 контактов"_s);
        QCOMPARE(m_group->emptyText(), u"Никого не нашли"_s);
        m_group->setMemberSearch(u" BOB "_s);
        m_group->toggle(m_fixture->bob.userId);
        QCOMPARE(m_group->counterText(), u"Выбрано: 1"_s);
    }

    void withoutDirectContactsNobodyIsOffered() {
        m_group->setInbox(nullptr);
        QCOMPARE(m_group->candidates()->rowCount(), 0);
        QCOMPARE(m_group->emptyText(), u"Нет контактов для добавления"_s);
    }

    void validatesBeforeSending() {
        QSignalSpy requested(m_group.get(), &CreateGroupController::chatRequested);
        m_group->setProperty("title", u"   "_s);
        m_group->create();
        QCOMPARE(m_group->error(), u"Нужно название группы."_s);
        m_group->setProperty("title", u"Поход"_s);
        m_group->create();
        QCOMPARE(m_group->error(), u"Добавь хотя бы одного участника."_s);
        QVERIFY(!m_group->creating());
        QTest::qWait(50);
        QVERIFY(requested.isEmpty());
        QCOMPARE(InboxFixture::requests(u"POST /v1/rooms/group"_s), 0);
    }

    void createsTheGroupAndAsksForItsChat() {
        QSignalSpy requested(m_group.get(), &CreateGroupController::chatRequested);
        m_group->setProperty("title", u"  Поход в горы "_s);
        m_group->toggle(m_fixture->bob.userId);
        m_group->create();
        QVERIFY(m_group->creating());
        QCOMPARE(m_group->error(), QString());
        QTRY_COMPARE(requested.size(), 1);
        QVERIFY(!m_group->creating());

        // The inbox refreshes and holds the new group under its trimmed title.
        const auto findGroup = [this]() -> std::optional<Contact> {
            for (const Contact& contact : m_inbox->contacts()) {
                if (contact.kind == u"group")
                    return contact;
            }
            return std::nullopt;
        };
        QTRY_VERIFY(findGroup().has_value());
        const Contact group = *findGroup();
        QCOMPARE(group.label, u"Поход в горы"_s);
        QVERIFY(group.members.contains(m_fixture->bob.userId));
        QCOMPARE(requested.at(0).at(0).toString(), AppRouter::chatLocation(group.roomId));
    }

    void aRefusedRequestKeepsTheSheetAsItWas() {
        // A session whose token the service does not know.
        InMemorySecureStore store;
        InMemoryPreferences preferences;
        SessionRepository repository(store, preferences);
        SessionController stranger(repository);
        QTRY_VERIFY(stranger.state().hasRestored);
        Session session = m_fixture->aliceSession();
        session.authToken = u"not-a-token"_s;
        await(stranger.save(session));
        m_group->setProperty("session", QVariant::fromValue(&stranger));

        QSignalSpy requested(m_group.get(), &CreateGroupController::chatRequested);
        m_group->setProperty("title", u"Поход"_s);
        m_group->toggle(m_fixture->bob.userId);
        m_group->create();
        QTRY_VERIFY(!m_group->creating());
        QVERIFY2(m_group->error().startsWith(u"Не удалось создать группу: "_s),
                 qPrintable(m_group->error()));
        QVERIFY(m_group->error().contains(u"401"_s));
        QVERIFY(!m_group->error().contains(u"not-a-token"_s));
        QVERIFY(requested.isEmpty());
        QCOMPARE(m_group->property("title").toString(), u"Поход"_s);
        QCOMPARE(m_group->candidates()->selectedUserIds(), QStringList{m_fixture->bob.userId});
        m_group->setProperty("session", QVariant());
    }
};

QTEST_MAIN(CreateGroupControllerTest)
#include "tst_creategroupcontroller.moc"
