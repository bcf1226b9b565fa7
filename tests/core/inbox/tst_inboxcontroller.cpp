/*
 * Runs InboxController against the fixture's in-process service to check how a loaded list and
 * local changes combine. A test builds its own fixture, signs alice in unless it needs her signed
 * out, and gives the controller the fixture's session and an API client. Where timing matters, it
 * keeps the task from refresh() unfinished, applies a message or clears the inbox, and only then
 * awaits the task. Requests are counted through the fixture's tally, and the rows through
 * InboxListModel or the controller's own list.
 */
#include "InboxFixture.h"

#include "core/inbox/InboxController.h"
#include "core/inbox/InboxListModel.h"
#include "support/AwaitTask.h"

#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString contactListRequest = u"GET /v1/contact-list"_s;
const QString earlier = u"2026-01-01T10:00:00.000Z"_s;
const QString later = u"2026-01-01T11:00:00.000Z"_s;

// Returns a copy, so the result stays usable after the list changes. Callers that dereference it
// at once rely on the room being listed.
std::optional<Contact> find(const QList<Contact>& contacts, const QString& roomId) {
    for (const Contact& contact : contacts) {
        if (contact.roomId == roomId)
            return contact;
    }
    return std::nullopt;
}

// Exists only on the client: nothing posts it to the service, so a later refresh does not bring it
// back from there.
ChatMessage sentByAlice(const QString& roomId, const QString& messageId, const QString& sentAt,
                        const QString& status = u"sent"_s) {
    ChatMessage message;
    message.roomId = roomId;
    message.messageId = messageId;
    message.senderId = u"alice"_s;
    message.sentAt = sentAt;
    message.deliveryStatus = status;
    return message;
}

} // namespace

class InboxControllerTest : public QObject {
    Q_OBJECT
private slots:
    void refreshLoadsRoomsWithReadablePreviews() {
        InboxFixture fixture;
        fixture.post(
            fixture.bob,
            uR"({"attachments":[{"mimeType":"image/png"},{"mimeType":"image/jpeg"},{"mimeType":"application/pdf"}]})"_s,
            u"file"_s, earlier);
        fixture.signInAlice();
        InboxController inbox(*fixture.api, *fixture.session);
        // A new controller counts as loading before refresh() is even called.
        QVERIFY(inbox.isLoading());

        const Outcome<QList<Contact>> loaded = await(inbox.refresh());
        QCOMPARE(loaded.failureText(), QString());
        const std::optional<Contact> room = find(*loaded.value, fixture.directRoomId);
        QVERIFY(room);
        // The body is JSON without text, so the preview is made from the number of attachments,
        // whatever their types.
        QCOMPARE(room->lastMessagePreview, u"3 вложений"_s);
        QCOMPARE(room->lastMessageAt, earlier);
        QCOMPARE(room->lastMessageSenderId, u"bob"_s);
        QCOMPARE(room->unreadCount, 1);
        QVERIFY(inbox.state().hasData());
        QCOMPARE(inbox.contacts(), *loaded.value);
    }

    void refreshesThatOverlapShareOneRequest() {
        InboxFixture fixture;
        fixture.signInAlice();
        InboxController inbox(*fixture.api, *fixture.session);

        const auto first = await(inbox.refresh());
        QCOMPARE(InboxFixture::requests(contactListRequest), 1);

        // Three callers while one request is on its way.
        QCoro::Task<QList<Contact>> overlapping = inbox.refresh();
        // A QCoro task starts running when it is called, not when it is awaited, so the first
        // refresh is already under way here.
        QCoro::Task<QList<Contact>> second = inbox.refresh();
        QCoro::Task<QList<Contact>> third = inbox.refresh();
        const auto a = await(std::move(overlapping));
        const auto b = await(std::move(second));
        const auto c = await(std::move(third));
        // One request from the first refresh and one shared by the three callers; without sharing
        // it would be 4.
        QCOMPARE(InboxFixture::requests(contactListRequest), 2);
        QVERIFY(a.value && b.value && c.value);
        QCOMPARE(*a.value, *first.value);
        QCOMPARE(*b.value, *a.value);
        QCOMPARE(*c.value, *a.value);

        // With a list already loaded, ensureLoaded() sends nothing and the count stays at 2.
        await(inbox.ensureLoaded());
        QCOMPARE(InboxFixture::requests(contactListRequest), 2);
    }

    void withoutTokenRefreshClearsAndSendsNothing() {
        InboxFixture fixture;
        InboxController inbox(*fixture.api, *fixture.session);
        // Alice is never signed in here, so the session has no token. The message gives the
        // controller something local that the refresh has to forget.
        inbox.applyMessage(sentByAlice(fixture.directRoomId, u"m1"_s, later), u"привет"_s);
        // Starts after the message was applied, so it counts just what the refresh and the later
        // status cause.
        QSignalSpy changes(&inbox, &InboxController::stateChanged);

        const Outcome<QList<Contact>> result = await(inbox.refresh());
        // Being signed out is not a failure: the result is a value, an empty list.
        QCOMPARE(result.value, std::optional(QList<Contact>{}));
        QVERIFY(inbox.state().hasData());
        QCOMPARE(InboxFixture::requests(contactListRequest), 0);
        // The local knowledge went too: a status for that message changes nothing.
        QCOMPARE(changes.size(), 1);
        // If m1 were still remembered as "sent", "displayed" would raise its status and emit a
        // second change.
        inbox.applyDeliveryStatus(u"displayed"_s, u"m1"_s, fixture.directRoomId);
        QCOMPARE(changes.size(), 1);
    }

    void applyMessageDuringTheFirstLoadIsKept() {
        InboxFixture fixture;
        fixture.post(fixture.bob, u"старое"_s, u"text"_s, earlier);
        fixture.signInAlice();
        InboxController inbox(*fixture.api, *fixture.session);

        QCoro::Task<QList<Contact>> loading = inbox.refresh();
        QVERIFY(inbox.isLoading());
        inbox.applyMessage(sentByAlice(fixture.directRoomId, u"m-local"_s, later, u"pending"_s),
                           u"новое"_s);
        // The message moves the state from loading to data, but its room is not in the list yet
        // and no row is made up for it. The message is kept for when the room arrives.
        QVERIFY(inbox.state().hasData());
        QCOMPARE(inbox.contacts(), QList<Contact>{});

        const Outcome<QList<Contact>> loaded = await(std::move(loading));
        const std::optional<Contact> room = find(inbox.contacts(), fixture.directRoomId);
        QVERIFY(room);
        // The service sent the message of 10:00 and the local one is from 11:00, so the later one
        // is shown in the loaded row.
        QCOMPARE(room->lastMessagePreview, u"новое"_s);
        QCOMPARE(room->lastMessageSenderId, u"alice"_s);
        QCOMPARE(room->lastMessageDeliveryStatus, u"pending"_s);
        // The count comes from the service, for bob's message; alice's own message neither adds to
        // it nor resets it.
        QCOMPARE(room->unreadCount, 1);
        QCOMPARE(*loaded.value, inbox.contacts());

        // The service's newer message wins over the local one once it is loaded.
        fixture.post(fixture.bob, u"ответ"_s, u"text"_s, u"2026-01-01T12:00:00.000Z"_s);
        // The service now has a message of 12:00, which is later than the local one of 11:00.
        await(inbox.refresh());
        QCOMPARE(find(inbox.contacts(), fixture.directRoomId)->lastMessagePreview, u"ответ"_s);
    }

    void failedFirstLoadIsAnErrorEvenAfterApplyMessage() {
        InboxFixture fixture;
        fixture.signInAlice();
        // Nothing is expected to listen on port 1, so the request fails without the fixture's
        // service being involved.
        ApiClient unreachable(QUrl(u"http://127.0.0.1:1"_s));
        InboxController inbox(unreachable, *fixture.session);

        QCoro::Task<QList<Contact>> loading = inbox.refresh();
        inbox.applyMessage(sentByAlice(fixture.directRoomId, u"m1"_s, later), u"привет"_s);
        // For the moment the state is data with an empty list, as in the test above.
        QVERIFY(inbox.state().hasData());

        const Outcome<QList<Contact>> failed = await(std::move(loading));
        QVERIFY(!failed.failureText().isEmpty());
        // No list was ever loaded, so the failure must replace that empty data. Otherwise the user
        // would see an empty inbox instead of an error.
        QVERIFY(inbox.hasError());
        QCOMPARE(inbox.errorText(), failed.failureText());
    }

    void failedRefreshKeepsTheListShown() {
        InboxFixture fixture;
        fixture.post(fixture.bob, u"привет"_s, u"text"_s, earlier);
        fixture.signInAlice();
        InboxController inbox(*fixture.api, *fixture.session);
        await(inbox.refresh());
        const QList<Contact> shown = inbox.contacts();

        fixture.server.restart(); // the client still knows the old port
        QCoro::Task<QList<Contact>> failing = inbox.refresh();
        // Applied while the request is failing, to show that the failure does not roll the list
        // back to what it was when the refresh began.
        inbox.applyMessage(sentByAlice(fixture.directRoomId, u"m2"_s, later), u"ещё"_s);
        const Outcome<QList<Contact>> failed = await(std::move(failing));

        QVERIFY(!failed.failureText().isEmpty());
        // Unlike a failed first load, there is a list to keep, so the failure reaches the caller
        // through the outcome while the state stays data.
        QVERIFY(inbox.state().hasData());
        QCOMPARE(inbox.contacts().size(), shown.size());
        QCOMPARE(find(inbox.contacts(), fixture.directRoomId)->lastMessagePreview, u"ещё"_s);
    }

    void aListLoadedForASignedOutUserIsNotShown() {
        InboxFixture fixture;
        fixture.signInAlice();
        InboxController inbox(*fixture.api, *fixture.session);

        QCoro::Task<QList<Contact>> loading = inbox.refresh();
        // The order matters: the load has begun with alice's session, then the session and the
        // inbox are cleared before its answer is handled.
        await(fixture.session->clear());
        inbox.clear();
        // Waits for the load to end, so its answer has had the chance to fill the list again
        // before the checks.
        await(std::move(loading));
        QVERIFY(inbox.state().hasData());
        QCOMPARE(inbox.contacts(), QList<Contact>{});
    }

    void deliveryStatusOnlyRisesForTheLatestMessage() {
        InboxFixture fixture;
        fixture.post(fixture.bob, u"привет"_s, u"text"_s, earlier);
        fixture.signInAlice();
        InboxController inbox(*fixture.api, *fixture.session);
        await(inbox.refresh());
        const QString room = fixture.directRoomId;
        // Looks the room up anew on each call, so it reads the current list and not an earlier
        // copy.
        const auto status = [&] { return find(inbox.contacts(), room)->lastMessageDeliveryStatus; };

        // Statuses rank sent, received, displayed. The steps below try one rise, one fall and one
        // rise for a different message, and only the first may take effect.
        inbox.applyMessage(sentByAlice(room, u"m1"_s, later), u"мой ответ"_s);
        QCOMPARE(status(), u"sent"_s);
        inbox.applyDeliveryStatus(u"received"_s, u"m1"_s, room);
        QCOMPARE(status(), u"received"_s);
        inbox.applyDeliveryStatus(u"sent"_s, u"m1"_s, room);
        QCOMPARE(status(), u"received"_s);
        // The status is higher, but the room's latest message is m1, so another id must not touch
        // the row.
        inbox.applyDeliveryStatus(u"displayed"_s, u"other"_s, room);
        QCOMPARE(status(), u"received"_s);

        // A refresh that still has the older service message keeps showing the local one.
        await(inbox.refresh());
        // The service still has bob's message of 10:00 and the local one is from 11:00. The raised
        // status must survive the merge along with the text.
        QCOMPARE(find(inbox.contacts(), room)->lastMessagePreview, u"мой ответ"_s);
        QCOMPARE(status(), u"received"_s);
    }

    void aLiveMessageNamesTheOneChangedRow() {
        InboxFixture fixture;
        fixture.signInAlice();
        InboxController inbox(*fixture.api, *fixture.session);
        InboxListModel model(&inbox, fixture.session.get(), {});
        await(inbox.refresh());
        // After a whole list is loaded, -1 says that no single row can be named.
        QCOMPARE(inbox.changedIndex(), -1);
        const QString room = fixture.directRoomId;
        const qsizetype roomCount = inbox.contacts().size();

        // A new room comes first or last: the index follows the list as reloaded.
        const TestUser carol = fixture.server.signUp(u"carol"_s);
        const QString carolRoom = fixture.openDirectRoomWith(carol);
        await(inbox.refresh());
        QCOMPARE(inbox.contacts().size(), roomCount + 1);
        QCOMPARE(inbox.changedIndex(), -1);

        // A copy of the list before the change, to prove below that the other rows stay equal.
        const QList<Contact> before = inbox.contacts();
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy updates(&model, &QAbstractItemModel::dataChanged);
        inbox.applyMessage(sentByAlice(room, u"m1"_s, later), u"мой ответ"_s);
        // This is a position in contacts(), which need not be the row in the model, so the two are
        // checked separately.
        const qsizetype changed = inbox.changedIndex();
        QVERIFY(changed >= 0);
        QCOMPARE(inbox.contacts().at(changed).roomId, room);
        QCOMPARE(inbox.contacts().at(changed).lastMessagePreview, u"мой ответ"_s);
        for (qsizetype row = 0; row < before.size(); ++row) {
            if (row != changed)
                QCOMPARE(inbox.contacts().at(row), before.at(row));
        }
        // The room now has the latest message, so the model shows it first, and it gets there
        // without a reset and with one data change.
        QCOMPARE(model.contactAt(0).roomId, room);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(updates.size(), 1);

        // Changes one after another in different rows each keep the ones before.
        inbox.applyMessage(sentByAlice(carolRoom, u"m3"_s, later), u"Кэрол"_s);
        // Falls between two messages for the other room. It still applies, because m1 remains the
        // latest message of its own room.
        inbox.applyDeliveryStatus(u"received"_s, u"m1"_s, room);
        inbox.applyMessage(sentByAlice(carolRoom, u"m4"_s, later), u"Кэрол ещё"_s);
        QCOMPARE(find(inbox.contacts(), carolRoom)->lastMessagePreview, u"Кэрол ещё"_s);
        QCOMPARE(find(inbox.contacts(), room)->lastMessagePreview, u"мой ответ"_s);
        QCOMPARE(find(inbox.contacts(), room)->lastMessageDeliveryStatus, u"received"_s);
        // Looks for rows that kept an older copy of a contact after the one-row changes.
        for (int row = 0; row < model.count(); ++row)
            QVERIFY(inbox.contacts().contains(model.contactAt(row)));

        // A room the list does not have yet changes no row it knows.
        inbox.applyMessage(sentByAlice(u"direct_unknown"_s, u"m2"_s, later), u"где-то"_s);
        QCOMPARE(inbox.changedIndex(), -1);
        QCOMPARE(inbox.contacts().size(), roomCount + 1);
        QCOMPARE(find(inbox.contacts(), room)->lastMessagePreview, u"мой ответ"_s);
    }

    // A listener that applies another message from inside the change signal: the next
    // one-row change still keeps both.
    void aChangeMadeByAListenerIsKept() {
        InboxFixture fixture;
        fixture.signInAlice();
        const TestUser carol = fixture.server.signUp(u"carol"_s);
        const QString carolRoom = fixture.openDirectRoomWith(carol);
        InboxController inbox(*fixture.api, *fixture.session);
        await(inbox.refresh());
        const QString room = fixture.directRoomId;

        // Lets the listener act once. applyMessage() emits stateChanged itself, so without this
        // flag the listener would keep calling itself.
        bool answered = false;
        connect(&inbox, &InboxController::stateChanged, this, [&] {
            if (std::exchange(answered, true))
                return;
            inbox.applyMessage(sentByAlice(carolRoom, u"m2"_s, later), u"и Кэрол"_s);
        });
        // The listener runs inside this call, so m2 is already applied to carol's room when it
        // returns.
        inbox.applyMessage(sentByAlice(room, u"m1"_s, later), u"Бобу"_s);
        // This change must build on the list with both messages. Starting from the list as it was
        // before the nested call would lose one of them.
        inbox.applyDeliveryStatus(u"received"_s, u"m2"_s, carolRoom);

        QCOMPARE(find(inbox.contacts(), room)->lastMessagePreview, u"Бобу"_s);
        QCOMPARE(find(inbox.contacts(), carolRoom)->lastMessagePreview, u"и Кэрол"_s);
        // The status applies because m2, applied by the listener, is the latest message in carol's
        // room.
        QCOMPARE(find(inbox.contacts(), carolRoom)->lastMessageDeliveryStatus, u"received"_s);
    }
};

QTEST_GUILESS_MAIN(InboxControllerTest)
#include "tst_inboxcontroller.moc"
