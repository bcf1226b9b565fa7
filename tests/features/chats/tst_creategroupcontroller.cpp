/*
 * Drives the create-group controller the way its sheet would, through the title property, member
 * toggles and create(), and reads the outcome from its texts, its creation operation and the
 * chatRequested signal. Each test gets its own fixture, context and controller, built in that
 * order and released in reverse. The inbox is loaded before the controller exists, so the tests
 * can check candidates at once without waiting.
 */
#include "core/inbox/InboxFixture.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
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
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<CreateGroupController> m_group;

    // Valid only between init() and cleanup(), while m_context is set.
    InboxController* inbox() const { return m_context->contactsProvider(); }
    PendingOperation* creation() const { return m_group->creation(); }

private slots:
    void init() {
        m_fixture = std::make_unique<InboxFixture>();
        m_context = m_fixture->aliceContext();
        QVERIFY(await(inbox()->ensureLoaded()).failureText().isEmpty());
        m_group = std::make_unique<CreateGroupController>();
    }

    void cleanup() {
        m_group.reset();
        m_context.reset();
        m_fixture.reset();
    }

    void offersBobAndCountsTheChoice() {
        QCOMPARE(m_group->candidates()->rowCount(), 1);
        QCOMPARE(m_group->counterText(), u"1 контактов"_s);
        QCOMPARE(m_group->emptyText(), QString());
        m_group->setMemberSearch(u"zzz"_s);
        QCOMPARE(m_group->counterText(), u"0 контактов"_s);
        QCOMPARE(m_group->emptyText(), u"Никого не нашли"_s);
        // Spaces and capitals around bob's name; once somebody is chosen the counter switches from
        // contacts found to members chosen.
        m_group->setMemberSearch(u" BOB "_s);
        m_group->toggle(m_fixture->bob.userId);
        QCOMPARE(m_group->counterText(), u"Выбрано: 1"_s);
    }

    void withoutDirectContactsNobodyIsOffered() {
        // The controller takes no arguments, so the inbox has to be emptied before a new one is
        // built. Its empty text then differs from the one for a search that matches nobody.
        inbox()->clear();
        CreateGroupController empty;
        QCOMPARE(empty.candidates()->rowCount(), 0);
        QCOMPARE(empty.emptyText(), u"Нет контактов для добавления"_s);
    }

    void validatesBeforeSending() {
        QSignalSpy requested(m_group.get(), &CreateGroupController::chatRequested);
        // Title and members are both missing here, and the title is reported first; the members'
        // error shows only once the title is filled.
        m_group->setProperty("title", u"   "_s);
        m_group->create();
        QCOMPARE(creation()->errorText(), u"Нужно название группы."_s);
        m_group->setProperty("title", u"Поход"_s);
        m_group->create();
        QCOMPARE(creation()->errorText(), u"Добавь хотя бы одного участника."_s);
        QVERIFY(!creation()->busy());
        // Lets the event loop run, so a request sent by mistake would have time to show up in the
        // two checks below.
        QTest::qWait(50);
        QVERIFY(requested.isEmpty());
        QCOMPARE(InboxFixture::requests(u"POST /v1/rooms/group"_s), 0);
    }

    void createsTheGroupAndAsksForItsChat() {
        QSignalSpy requested(m_group.get(), &CreateGroupController::chatRequested);
        m_group->setProperty("title", u"  Поход в горы "_s);
        m_group->toggle(m_fixture->bob.userId);
        m_group->create();
        // Checked before the event loop runs again: create() has to be busy by the time it
        // returns.
        QVERIFY(creation()->busy());
        QCOMPARE(creation()->errorText(), QString());
        QTRY_COMPARE(requested.size(), 1);
        QTRY_VERIFY(!creation()->busy());

        // The inbox refreshes and holds the new group under its trimmed title.
        const auto findGroup = [this]() -> std::optional<Contact> {
            for (const Contact& contact : inbox()->contacts()) {
                // The inbox began with one direct chat, so a group found here is the one just
                // created.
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
        // A token the service does not know.
        Session stranger = m_fixture->aliceSession();
        // The inbox was loaded in init() with the valid token, so bob can still be chosen and only
        // the creation is refused.
        stranger.authToken = u"not-a-token"_s;
        await(m_context->sessionProvider()->save(stranger));

        QSignalSpy requested(m_group.get(), &CreateGroupController::chatRequested);
        m_group->setProperty("title", u"Поход"_s);
        m_group->toggle(m_fixture->bob.userId);
        m_group->create();
        QTRY_VERIFY(!creation()->busy());
        const QString error = creation()->errorText();
        QVERIFY2(error.startsWith(u"Не удалось создать группу: "_s), qPrintable(error));
        QVERIFY(error.contains(u"401"_s));
        // The message carries the status but must not show the session's token.
        QVERIFY(!error.contains(u"not-a-token"_s));
        QVERIFY(requested.isEmpty());
        // Title and choice both stay, so the user can try again without filling the sheet anew.
        QCOMPARE(m_group->property("title").toString(), u"Поход"_s);
        QCOMPARE(m_group->candidates()->selectedUserIds(), QStringList{m_fixture->bob.userId});
    }
};

QTEST_MAIN(CreateGroupControllerTest)
#include "tst_creategroupcontroller.moc"
