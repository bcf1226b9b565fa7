// The forward picker over a conversation, against the in-process service: choosing a chat
// in the sheet forwards the message there once, the notice offers to open that chat, and
// the sheet's own search narrows the chats down to none.
#include "ChatPerson.h"
#include "TestHttpClient.h"
#include "TwoUserFixture.h"
#include "api/ScriptedHttpServer.h"
#include "support/AwaitTask.h"
#include "support/WarningLog.h"

#include "core/AppRouter.h"
#include "core/inbox/InboxController.h"
#include "features/chat/ChatRoomController.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using zelk::test::RecordedRequest;
using zelk::test::ScriptedHttpServer;
using namespace Qt::StringLiterals;

namespace {

// The caller is known by the token, so only the other participant is listed. A reply without a
// room id gives an empty string, which init() checks for.
QString openDirectRoom(TestServer& server, const TestUser& from, const QString& to) {
    TestHttpClient http(server.baseUrl());
    return http
        .postJson(u"/v1/rooms/direct"_s, {{u"participantUserIds"_s, QJsonArray{to}}}, from.token)
        .json()
        .value("roomId"_L1)
        .toString();
}

// The first item under `root` (itself included) whose `property` is `value`.
QQuickItem* findItem(QQuickItem* root, const char* property, const QString& value) {
    // A property the item lacks reads as an empty string, so searching for an empty `value` would
    // stop at the first such item. Callers pass non-empty values and a non-null root.
    if (root->property(property).toString() == value)
        return root;
    // These are the visual children, which include list rows that a search by QObject parent may
    // not reach.
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, property, value))
            return found;
    }
    return nullptr;
}

} // namespace

// Each test gets its own service, accounts, rooms, engine and window from init(). A test then
// opens alice's conversation, lets bob send into it, loads the picker with showPicker() and opens
// its sheet with pick(), in that order, as pick() uses the loaded picker.
class ForwardPickerTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QLoggingCategory::setFilterRules(u"zelk.server.info=false"_s);
        m_fixture = std::make_unique<TwoUserFixture>();
        m_alice = std::make_unique<ChatPerson>(server().baseUrl(), m_fixture->alice);
        m_bob = std::make_unique<ChatPerson>(server().baseUrl(), m_fixture->bob);
        m_room = openDirectRoom(server(), m_fixture->alice, m_fixture->bob.userId);
        m_carolRoom =
            openDirectRoom(server(), m_fixture->alice, server().signUp(u"carol"_s).userId);
        QVERIFY(!m_room.isEmpty() && !m_carolRoom.isEmpty());
        // The rooms were made by direct requests, so alice's contacts are fetched here, and
        // awaited, before a test looks for both chats in the picker.
        awaitValue(m_alice->context().contactsProvider()->refresh());

        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(u"qrc:/"_s);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(420, 800);
        m_window->show();
        // The tests click with synthetic mouse events at window positions, so the window has to be
        // on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        // Torn down from the user to the used: the picker before its window and engine, the people
        // before the fixture that holds their server.
        m_picker.reset();
        m_window.reset();
        m_engine.reset();
        m_bob.reset();
        m_alice.reset();
        m_fixture.reset();
    }

    void forwardsOnceIntoTheChosenChatAndOffersToOpenIt() {
        WarningLog warnings;
        auto alice = m_alice->openJoined(m_room);
        const QString original = sendFromBob(u"пересылаемое"_s);
        // Bob's send has finished, but the message reaches alice's conversation on its own time;
        // the picker is asked for an id her list already knows.
        QTRY_VERIFY(alice->messages()->find(original));
        QVERIFY(showPicker(*alice));

        QVERIFY(pick(original));
        QQuickItem* carolRow = findItem(list(), "roomId", m_carolRoom);
        QVERIFY(carolRow);
        QVERIFY(findItem(list(), "roomId", m_room));
        QCOMPARE(findItem(carolRow, "text", u"Личный чат"_s) != nullptr, true);
        // The open conversation is offered as a target too, only labelled differently. The check
        // above makes sure its row exists before the inner result is used as a root.
        QVERIFY(findItem(findItem(list(), "roomId", m_room), "text", u"Текущий чат"_s));
        click(carolRow);

        QQuickItem* notice = child("forwardNotice");
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(child("noticeText")->property("text").toString(),
                 u"Сообщение переслано в carol"_s);
        QTRY_VERIFY(!sheet()->property("visible").toBool());
        // Nothing new here: the forward went to the other chat.
        QCOMPARE(alice->messages()->count(), 1);

        click(child("noticeAction"));
        QCOMPARE(m_alice->context().appRouter()->location(), u"/chat/"_s + m_carolRoom);
        QVERIFY(!notice->isVisible());

        // Opening carol's room shows what was really stored there: a count of one proves that the
        // click forwarded once.
        auto carolChat = m_alice->openJoined(m_carolRoom);
        QCOMPARE(carolChat->messages()->count(), 1);
        const ChatMessage forward = carolChat->messages()->messageAtRow(0);
        QCOMPARE(forward.kind, u"forward"_s);
        // The forward is a new message that carries both the id and the text of the original.
        QCOMPARE(forward.forwardOf->messageId, original);
        QCOMPARE(forward.forwardOf->ciphertext, u"пересылаемое"_s);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    void searchNarrowsTheChatsDownToNone() {
        WarningLog warnings;
        auto alice = m_alice->openJoined(m_room);
        const QString original = sendFromBob(u"ещё одно"_s);
        QTRY_VERIFY(alice->messages()->find(original));
        QVERIFY(showPicker(*alice));
        QVERIFY(pick(original));

        QQuickItem* search = child("forwardSearchField");
        // Setting the property stands in for typing. "caro" matches carol's chat and leaves out
        // the one with bob, so one row remains.
        search->setProperty("text", u"caro"_s);
        QTRY_COMPARE(list()->property("count").toInt(), 1);
        QCOMPARE(list()->property("currentItem").value<QQuickItem*>()->property("roomId"),
                 m_carolRoom);
        search->setProperty("text", u"никого такого"_s);
        QTRY_VERIFY(child("forwardTargetsEmpty")->isVisible());
        QCOMPARE(child("forwardTargetsEmpty")->property("text").toString(),
                 u"Нет чатов для пересылки"_s);

        // Closed without a choice: nothing is forwarded; opened again, the search is clear.
        click(child("closeButton"));
        QTRY_VERIFY(!sheet()->property("visible").toBool());
        // The same picker is reused, so a search text left from the last opening would show here
        // as an empty list.
        QVERIFY(pick(original));
        QCOMPARE(search->property("text").toString(), QString());
        QVERIFY(list()->property("count").toInt() > 1);
        QCOMPARE(alice->messages()->count(), 1);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    void noChatToForwardToSaysSo() {
        // A service whose contact list is empty, so the open conversation has no target.
        const QByteArray page = R"({"messages":[{"message_id":"m1","room_id":"direct_x__y",
            "sender_id":"x","ciphertext":"привет","sent_at":"2026-01-01T10:00:00.000Z",
            "kind":"text","delivery_status":"sent"}]})";
        // Paths under /v1/rooms/ get the page of messages and other requests get the empty contact
        // list, so the conversation loads while the picker finds no targets.
        ScriptedHttpServer service([&](const RecordedRequest& request) {
            const QByteArray body =
                request.target.startsWith("/v1/rooms/") ? page : R"({"contacts":[]})";
            return ScriptedHttpServer::Reply{
                .raw = ScriptedHttpServer::response(200, "application/json", body)};
        });
        ChatPerson person(service.baseUrl(), {u"y"_s, u"token"_s, u"device"_s});
        auto chat = person.open(u"direct_x__y"_s);
        QTRY_VERIFY(chat->messages()->find(u"m1"_s));

        QSignalSpy picker(chat.get(), &ChatRoomController::forwardTargetPickerRequested);
        chat->showForwardTargetPicker(u"m1"_s);
        QTRY_COMPARE(chat->errorText(), u"Нет чатов для пересылки"_s);
        // Checked only after the error text has appeared: by then the request is settled, and a
        // zero count is not just a signal still to come.
        QCOMPARE(picker.size(), 0);
    }

private:
    TestServer& server() { return m_fixture->server; }

    QString sendFromBob(const QString& text) {
        auto bob = m_bob->openJoined(m_room);
        bob->composer()->setText(text);
        bob->sendMessage();
        // The id is read while the message may still be pending, and the same id must find it once
        // sent. Row 0 is this message because the room was empty before. A timeout only warns; the
        // caller's own wait for the id then fails.
        const QString id = bob->messages()->messageAtRow(0).messageId;
        if (!QTest::qWaitFor([&] { return !bob->messages()->find(id)->isPending; }))
            qWarning("the message was never sent");
        return id;
    }

    bool showPicker(ChatRoomController& room) {
        // Opening a conversation makes that person's composition root current for a while.
        AppContext::setCurrent(&m_alice->context());
        QQmlComponent component(m_engine.get(),
                                QUrl(u"qrc:/Zelk/features/chat/ForwardPicker.qml"_s));
        // The `parent` property places the picker in the window but does not own it; m_picker
        // does. Window size is copied once, so a later resize would not reach the picker.
        m_picker.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{u"controller"_s, QVariant::fromValue(&room)},
             {u"parent"_s, QVariant::fromValue(m_window->contentItem())},
             {u"width"_s, m_window->width()},
             {u"height"_s, m_window->height()}})));
        if (!m_picker)
            qWarning() << component.errorString();
        return m_picker != nullptr;
    }

    // Asks for the picker for `messageId` and waits until its sheet stands open.
    bool pick(const QString& messageId) {
        // A QML function takes its untyped parameters as QVariant, so the argument has to be
        // passed as one for the call to match.
        QMetaObject::invokeMethod(m_picker.get(), "pick", Q_ARG(QVariant, messageId));
        // A popup reports `opened` only after its opening transition, unlike `visible`, so clicks
        // made afterwards hit rows that no longer move. The rows are awaited separately.
        return QTest::qWaitFor([this] { return sheet()->property("opened").toBool(); }) &&
               QTest::qWaitFor([this] { return list()->property("count").toInt() > 0; });
    }

    QObject* sheet() const { return m_picker->findChild<QObject*>(u"forwardPickerSheet"_s); }
    // Items of the picker and of its sheet (a popup, drawn in the window's overlay).
    QQuickItem* child(const char* objectName) const {
        const QString name = QString::fromLatin1(objectName);
        // Returns null when neither tree holds the name, so a misspelt object name shows up as a
        // crash or a failed check at the caller.
        if (auto* item = m_picker->findChild<QQuickItem*>(name))
            return item;
        return m_window->contentItem()->findChild<QQuickItem*>(name);
    }
    QQuickItem* list() const { return child("forwardTargetList"); }

    void click(QQuickItem* item) {
        // The centre of the item is turned into window coordinates: an item of 400 by 60 at (10,
        // 200) is clicked at (210, 230). It has to lie inside the window at that moment.
        QTest::mouseClick(
            m_window.get(), Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Members are destroyed in reverse order, so this order repeats that of cleanup(): the picker
    // goes first and the fixture last.
    std::unique_ptr<TwoUserFixture> m_fixture;
    std::unique_ptr<ChatPerson> m_alice;
    std::unique_ptr<ChatPerson> m_bob;
    QString m_room;
    QString m_carolRoom;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_picker;
};

QTEST_MAIN(ForwardPickerTest)
#include "tst_forwardpicker.moc"
