/*
 * Checks the state behind the inbox screen without any window: row highlights, tabs and search,
 * the new-contact panel and the wording of its errors. init() gives each test a fresh service, a
 * context signed in as alice and a ChatsController whose inbox has loaded its one row. Messages
 * are fed straight into the InboxController, and their effect is read from the list model that the
 * ChatsController exposes. Opening a chat goes through a request, so those tests wait for the
 * operation to end.
 */
#include "core/inbox/InboxFixture.h"

#include "api/RequestFailure.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/inbox/InboxController.h"
#include "features/chats/ChatsController.h"
#include "features/chats/OpenContactErrorMessage.h"
#include "support/AwaitTask.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {
// Fills in only what the tests vary. The preview text is not part of the message here; it is
// handed to applyMessage separately.
ChatMessage message(const QString& roomId, const QString& id, const QString& sender,
                    const QString& sentAt) {
    ChatMessage m;
    m.roomId = roomId;
    m.messageId = id;
    m.senderId = sender;
    m.sentAt = sentAt;
    return m;
}
} // namespace

// The inbox screen's state over alice's real inbox: which rows light up, for how long, what
// the list says when it has no rows, and the new-contact panel.
class ChatsControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InboxFixture> m_fixture;
    // Declared after the fixture and before the controller, so that even without cleanup() the
    // members would be destroyed in the order of their dependence.
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<ChatsController> m_chats;

    QString room() const { return m_fixture->directRoomId; }
    InboxController* inbox() const { return m_context->contactsProvider(); }
    InboxListModel* rows() const { return m_chats->rows(); }

private slots:
    void init() {
        m_fixture = std::make_unique<InboxFixture>();
        m_context = m_fixture->aliceContext();
        // Receives no context, yet its rows come from the inbox of the one just made, so the
        // context has to exist first.
        m_chats = std::make_unique<ChatsController>();
        QVERIFY(await(inbox()->ensureLoaded()).failureText().isEmpty());
        QVERIFY(!m_chats->loading());
        // Many tests below read row 0 and expect a single room, so this is their shared starting
        // point.
        QCOMPARE(rows()->count(), 1);
    }

    void cleanup() {
        // The reverse of init(): the controller goes before the context it reads, and the context
        // before the fixture it came from.
        m_chats.reset();
        m_context.reset();
        m_fixture.reset();
    }

    void highlightsOnlyMessagesFromOthers() {
        // In milliseconds, and short, so that the wait for the highlight to run out stays brief.
        rows()->setProperty("highlightDuration", 300);
        inbox()->applyMessage(message(room(), u"m1"_s, u"alice"_s, u"2026-01-01T10:00:00.000Z"_s),
                              u"моё"_s);
        QVERIFY(!rows()->isHighlighted(room()));
        QCOMPARE(rows()->data(rows()->index(0), InboxListModel::MarkRole), QVariant(u"tick"_s));

        // Attached after alice's own message, so the changes it records come from bob's message.
        QSignalSpy rowChanges(rows(), &QAbstractItemModel::dataChanged);
        inbox()->applyMessage(message(room(), u"m2"_s, u"bob"_s, u"2026-01-01T10:01:00.000Z"_s),
                              u"привет"_s);
        QVERIFY(rows()->isHighlighted(room()));
        QVERIFY(rows()->data(rows()->index(0), InboxListModel::HighlightedRole).toBool());
        QVERIFY(!rowChanges.isEmpty());
        // No call ends the highlight; it runs out by itself, and the model's role must then agree
        // with isHighlighted().
        QTRY_VERIFY(!rows()->isHighlighted(room()));
        QVERIFY(!rows()->data(rows()->index(0), InboxListModel::HighlightedRole).toBool());
    }

    void aNewMessageRestartsTheHighlight() {
        // Must lie between 900 and 1800 ms: long enough to outlast one wait, too short to cover
        // both. Only a restarted highlight can then still be lit at the check.
        rows()->setProperty("highlightDuration", 1500);
        inbox()->applyMessage(message(room(), u"m1"_s, u"bob"_s, u"2026-01-01T10:00:00.000Z"_s),
                              u"раз"_s);
        QTest::qWait(900);
        inbox()->applyMessage(message(room(), u"m2"_s, u"bob"_s, u"2026-01-01T10:01:00.000Z"_s),
                              u"два"_s);
        QTest::qWait(900);
        // 1 800 ms after the first message, 900 after the second.
        QVERIFY(rows()->isHighlighted(room()));
        // The end is due about 1500 ms after the second message, which is some 2400 ms after the
        // first.
        QTRY_VERIFY(!rows()->isHighlighted(room()));
    }

    void firstListHighlightsRowsFromOthers() {
        // Posted to the service before the new inbox loads, so the message arrives as part of the
        // first list and not as a live one.
        m_fixture->post(m_fixture->bob, u"привет"_s, u"text"_s, u"2026-01-01T10:00:00.000Z"_s);
        InboxController freshInbox(*m_fixture->api, *m_fixture->session);
        m_fixture->signInAlice();
        // Must exist before the refresh, so that it sees the first list come in. It is declared
        // after freshInbox and so destroyed before it.
        InboxListModel fresh(&freshInbox, m_fixture->session.get(), {});
        QVERIFY(await(freshInbox.refresh()).failureText().isEmpty());
        QVERIFY(fresh.isHighlighted(room()));
    }

    void emptyTexts_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("emptyText");
        QTest::newRow("all") << int(InboxListModel::AllTab) << "" << 1 << "";
        QTest::newRow("search finds nothing")
            << int(InboxListModel::AllTab) << "zzz" << 0 << "Ничего не найдено";
        // Spaces alone count as no search, so the row stays and no text is shown.
        QTest::newRow("blank search") << int(InboxListModel::ContactsTab) << "   " << 1 << "";
        QTest::newRow("groups") << int(InboxListModel::GroupsTab) << "" << 0 << "Групп пока нет";
        // The tab's own text wins over the search's: with no groups at all, "nothing found" would
        // suggest that clearing the search could help.
        QTest::newRow("groups with a search")
            << int(InboxListModel::GroupsTab) << "zzz" << 0 << "Групп пока нет";
    }
    void emptyTexts() {
        QFETCH(int, tab);
        QFETCH(QString, search);
        m_chats->setSelectedTab(tab);
        m_chats->setSearchText(search);
        QTEST(rows()->count(), "rows");
        QTEST(m_chats->emptyText(), "emptyText");
    }

    void closingSearchShowsEveryRowAgain() {
        m_chats->toggleSearch();
        QVERIFY(m_chats->searchOpen());
        m_chats->setSearchText(u"zzz"_s);
        QCOMPARE(rows()->count(), 0);
        // Closing also clears the text; otherwise a filter the user can no longer see would keep
        // the list empty.
        m_chats->toggleSearch();
        QVERIFY(!m_chats->searchOpen());
        QCOMPARE(m_chats->searchText(), QString());
        QCOMPARE(rows()->count(), 1);
    }

    void opensADirectChatByLogin() {
        NewContactController* panel = m_chats->newContact();
        PendingOperation* opening = panel->opening();
        m_chats->handleAction(ChatsController::NewContactAction);
        QVERIFY(panel->panelOpen());
        QSignalSpy requested(m_chats.get(), &ChatsController::chatRequested);

        // A login of nothing but spaces starts no operation, so there is no request and no busy
        // state.
        panel->setProperty("loginInput", u"   "_s);
        panel->openDirectChat();
        QVERIFY(!opening->busy());

        panel->setProperty("loginInput", u"  nobody-here "_s);
        panel->openDirectChat();
        QVERIFY(opening->busy());
        QTRY_VERIFY(!opening->busy());
        QCOMPARE(opening->errorText(), u"Контакт не найден. Проверь логин и попробуй еще раз."_s);
        // The failed login stays exactly as typed, spaces included, so that the user can correct
        // it.
        QCOMPARE(panel->property("loginInput").toString(), u"  nobody-here "_s);
        QVERIFY(requested.isEmpty());

        // The surrounding spaces are ignored for the lookup: " bob " opens the chat with bob.
        panel->setProperty("loginInput", u" bob "_s);
        panel->openDirectChat();
        // Checked before the event loop runs: the old error has to go when the new attempt begins,
        // not when it ends.
        QCOMPARE(opening->errorText(), QString());
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).toString(), AppRouter::chatLocation(room()));
        // By the time the chat is requested the panel is closed and its field emptied, ready for
        // the next use.
        QVERIFY(!panel->panelOpen());
        QCOMPARE(panel->property("loginInput").toString(), QString());
        // The request for the chat may come before the operation is over, so its end is awaited
        // separately.
        QTRY_VERIFY(!opening->busy());
    }

    void togglingThePanelDropsItsError() {
        NewContactController* panel = m_chats->newContact();
        m_chats->handleAction(ChatsController::NewContactAction);
        panel->setProperty("loginInput", u"nobody-here"_s);
        panel->openDirectChat();
        QTRY_VERIFY(!panel->opening()->errorText().isEmpty());
        // The same action closes an open panel. The error has to go with it, or it would greet the
        // user at the next opening.
        m_chats->handleAction(ChatsController::NewContactAction);
        QVERIFY(!panel->panelOpen());
        QCOMPARE(panel->opening()->errorText(), QString());
    }

    // Status decides first: 404 means not found whatever the body says, and 503 means a server
    // problem even with user_not_found in it. For 400 the error code in the body makes the
    // difference. A timeout and a failed connection share one text.
    void openContactErrors_data() {
        using Kind = RequestFailure::Kind;
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        const QString notFound = u"Контакт не найден. Проверь логин и попробуй еще раз."_s;
        const QString retry = u"Не удалось открыть контакт. Попробуй еще раз."_s;
        QTest::newRow("404 whatever the body")
            << int(Kind::BadResponse) << 404 << R"({"error":"other"})" << notFound;
        QTest::newRow("400 user_not_found")
            << int(Kind::BadResponse) << 400 << R"({"error":"user_not_found"})" << notFound;
        QTest::newRow("400 other") << int(Kind::BadResponse) << 400 << R"({"error":"x"})" << retry;
        QTest::newRow("503") << int(Kind::BadResponse) << 503 << R"({"error":"user_not_found"})"
                             << u"Сервер временно не смог открыть контакт. Попробуй еще раз."_s;
        QTest::newRow("timeout")
            << int(Kind::ReceiveTimeout) << 0 << ""
            << u"Нет устойчивого соединения. Проверь интернет и попробуй еще раз."_s;
        QTest::newRow("connection")
            << int(Kind::ConnectionError) << 0 << ""
            << u"Нет устойчивого соединения. Проверь интернет и попробуй еще раз."_s;
        QTest::newRow("cancelled") << int(Kind::Cancelled) << 0 << "" << retry;
    }
    void openContactErrors() {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, body);
        // A status of 0 in a row stands for no response and becomes nullopt. An empty body parses
        // to an empty object, so those rows carry no error code.
        const RequestFailure failure(RequestFailure::Kind(kind), u"failed"_s,
                                     status ? std::optional<int>(status) : std::nullopt,
                                     QJsonDocument::fromJson(body.toUtf8()).object());
        QTEST(openContactErrorMessage(std::make_exception_ptr(failure)), "expected");
        // An exception that is not a RequestFailure must get the general retry text and not
        // escape.
        QCOMPARE(openContactErrorMessage(std::make_exception_ptr(std::runtime_error("x"))),
                 u"Не удалось открыть контакт. Попробуй еще раз."_s);
    }

    void signingOutEmptiesTheList() {
        // Empties the inbox directly, without a sign-out. With no search and the first tab, the
        // list then has its own text, different from that of the groups tab.
        inbox()->clear();
        QCOMPARE(rows()->count(), 0);
        QCOMPARE(m_chats->emptyText(), u"Контактов пока нет"_s);
    }
};

QTEST_GUILESS_MAIN(ChatsControllerTest)
#include "tst_chatscontroller.moc"
