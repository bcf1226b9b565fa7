// A group conversation's topics against the in-process service: switching topics shows each
// topic's own history, a new topic becomes the one shown, and a refused creation is named.
#include "ChatPerson.h"
#include "TestHttpClient.h"
#include "TwoUserFixture.h"

#include "core/SessionController.h"
#include "features/chat/ChatRoomController.h"
#include "support/AwaitTask.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {
// The group's own topics, without the general one the service lists too.
QStringList topicTitles(ChatRoomController& room) {
    QStringList titles;
    for (const QVariant& topic : room.room()->topicList()) {
        if (topic.value<GroupTopic>().topicId != u"general"_s)
            titles.append(topic.value<GroupTopic>().title);
    }
    return titles;
}

// The messages shown, in the order of the room's list. In these tests the ciphertext field holds
// the plain text that was sent.
QStringList texts(ChatRoomController& room) {
    QStringList shown;
    for (const ChatMessage& message : room.messages()->messages())
        shown.append(message.ciphertext);
    return shown;
}
} // namespace

class GroupTopicsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TwoUserFixture> m_service;
    std::unique_ptr<ChatPerson> m_alice;
    QString m_group;
    QString m_books;

    // Creates a topic by a direct request as Alice, not through the controller under test. If the
    // request fails or the answer lacks the field, the id comes out empty, which init rejects.
    QString createTopic(const QString& title) {
        return m_service->http
            .postJson(u"/v1/rooms/%1/topics"_s.arg(m_group), {{u"title"_s, title}},
                      m_service->alice.token)
            .json()
            .value("topic"_L1)
            .toObject()
            .value("topicId"_L1)
            .toString();
    }

    static bool loaded(ChatRoomController& room) {
        return QTest::qWaitFor([&room] { return !room.isLoading(); });
    }

private slots:
    void init() {
        // Filter rules apply to the whole process and stay in force for the later tests.
        QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.realtime.warning=false\n"
                                         u"zelk.tasks.warning=false"_s);
        m_service = std::make_unique<TwoUserFixture>();
        m_group = m_service->http.createGroup(m_service->alice, {m_service->bob.userId});
        m_books = createTopic(u"Книги"_s);
        QVERIFY(!m_books.isEmpty());
        // One message goes to the general topic and one to the books topic, so a history shown
        // under the wrong topic is noticed by its text. Both exist before Alice's client starts.
        m_service->http.sendMessage(m_service->alice, m_group, u"g1"_s, u"в общий"_s);
        m_service->http.sendMessage(m_service->bob, m_group, u"b1"_s, u"про книги"_s,
                                    {{u"topicId"_s, m_books}});
        m_alice = std::make_unique<ChatPerson>(m_service->server.baseUrl(), m_service->alice);
    }

    void cleanup() {
        // Alice's client uses the server inside m_service, so it goes first.
        m_alice.reset();
        m_service.reset();
    }

    void switchingTopicsShowsEachHistory() {
        auto room = m_alice->openJoined(m_group);
        QCOMPARE(texts(*room), QStringList{u"в общий"_s});
        QCOMPARE(topicTitles(*room), QStringList{u"Книги"_s});

        room->selectTopic(m_books);
        QCOMPARE(room->room()->activeTopicId(), m_books);
        // The old topic's messages must vanish and loading must start before selectTopic returns,
        // so they are never shown under the new topic.
        QCOMPARE(room->messages()->count(), 0);
        QVERIFY(room->isLoading());
        QVERIFY(loaded(*room));
        QCOMPARE(texts(*room), QStringList{u"про книги"_s});

        // The chip shown selected does nothing.
        room->selectTopic(m_books);
        QVERIFY(!room->isLoading());
        QCOMPARE(room->messages()->count(), 1);

        // An empty id means the general topic and is stored as "general".
        room->selectTopic(QString());
        QCOMPARE(room->room()->activeTopicId(), u"general"_s);
        QVERIFY(loaded(*room));
        QCOMPARE(texts(*room), QStringList{u"в общий"_s});
    }

    // A topic chosen before the first page arrived is the one whose messages are shown.
    void aTopicChosenWhileLoadingWins() {
        // Unlike openJoined, open returns while the first page is still on its way.
        auto room = m_alice->open(m_group);
        QVERIFY(room->isLoading());
        room->selectTopic(m_books);
        QVERIFY(loaded(*room));
        // Gives a late answer for the general topic time to arrive; it must not replace the
        // messages of the chosen one.
        QTest::qWait(200);
        QCOMPARE(texts(*room), QStringList{u"про книги"_s});
    }

    // A topic chosen the moment the first page is shown, while the room is still being joined,
    // is loaded once the join is over; the general topic's messages do not come back.
    void aTopicChosenWhileJoiningWins() {
        auto room = m_alice->open(m_group);
        ChatRoomController* opened = room.get();
        const QString books = m_books;
        // Selects the topic from inside the signal, the earliest moment the first page counts as
        // shown. The handler runs again when later loads end, which is harmless because selecting
        // the active topic does nothing.
        const QMetaObject::Connection onShown =
            connect(opened, &ChatRoomController::isLoadingChanged, opened, [opened, books] {
                if (!opened->isLoading())
                    opened->selectTopic(books);
            });
        // Waits for the join to finish, because the chosen topic is loaded only after it.
        QTRY_VERIFY(room->connection()->isRealtimeConnected());
        QVERIFY(loaded(*room));
        disconnect(onShown);
        QCOMPARE(room->room()->activeTopicId(), m_books);
        QCOMPARE(texts(*room), QStringList{u"про книги"_s});
    }

    void aNewTopicBecomesTheOneShown() {
        auto room = m_alice->openJoined(m_group);
        room->createTopic(u"   "_s);
        // A blank title must create nothing, so a fixed wait stands in for an event to poll for.
        QTest::qWait(100);
        QCOMPARE(topicTitles(*room), QStringList{u"Книги"_s});

        room->createTopic(u"  Кино "_s);
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        QTRY_COMPARE(topicTitles(*room), (QStringList{u"Книги"_s, u"Кино"_s}));
        // The new topic is expected at the end of the list, so its id is taken from there.
        const QString film = room->room()->topicList().constLast().value<GroupTopic>().topicId;
        QCOMPARE(room->room()->activeTopicId(), film);
        QVERIFY(loaded(*room));
        QCOMPARE(room->messages()->count(), 0);
        QCOMPARE(room->errorText(), QString());

        // What is written now goes to the new topic.
        room->composer()->setText(u"про кино"_s);
        room->sendMessage();
        // The new topic had no messages, so row 0 is the one just sent. It is pending until the
        // service confirms it, and the history is asked for only after that.
        QTRY_VERIFY(!room->messages()->messageAtRow(0).isPending);
        const QJsonArray inFilm = m_service->http.history(
            m_service->alice, m_group,
            u"?topicId="_s + QString::fromLatin1(QUrl::toPercentEncoding(film)));
        QCOMPARE(inFilm.size(), 1);
    }

    void aRefusedTopicIsNamed() {
        auto room = m_alice->openJoined(m_group);
        // The session is copied and only its token changed, after the room has been joined, so the
        // refusal hits the creation and not the opening.
        Session stranger = m_alice->context().sessionProvider()->state();
        stranger.authToken = u"not-a-token"_s;
        // Waiting for the save makes sure that createTopic sees the new token.
        awaitValue(m_alice->context().sessionProvider()->save(stranger));
        room->createTopic(u"Кино"_s);
        QTRY_VERIFY(!room->errorText().isEmpty());
        QVERIFY2(room->errorText().startsWith(u"Не удалось создать тему: "_s),
                 qPrintable(room->errorText()));
        QVERIFY(room->errorText().contains(u"401"_s));
        // A refused creation leaves both the list of topics and the active one as they were.
        QCOMPARE(topicTitles(*room), QStringList{u"Книги"_s});
        QCOMPARE(room->room()->activeTopicId(), u"general"_s);
    }
};

QTEST_MAIN(GroupTopicsTest)
#include "tst_grouptopics.moc"
