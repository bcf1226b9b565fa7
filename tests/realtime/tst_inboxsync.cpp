/*
 * Drives the inbox synchroniser through a full application context whose HTTP service is an
 * in-process fake. A test first scripts the fake's queue answers, then signs in, creates the
 * synchroniser with short timings and spins the event loop until the recorded requests, the
 * announcement signal, the banner or the inbox preview show the expected result. The context takes
 * the fake's address when it is first used, so the fake has to exist before that and outlive the
 * context. Waits are chosen against the poll interval, so changing one without the other can make
 * a check meaningless.
 */
#include "api/ScriptedHttpServer.h"
#include "core/AppContext.h"
#include "core/SessionController.h"
#include "core/inbox/InboxController.h"
#include "platform/InMemoryAppLifecycle.h"
#include "realtime/InboxSyncController.h"
#include "support/AwaitTask.h"
#include "support/InMemoryPlatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using zelk::test::RecordedRequest;
using zelk::test::ScriptedHttpServer;

namespace zelk {

namespace {

// Builds one queue entry as the service would send it. Every entry has the same sender and the
// same sent_at, so entries of one room can be told apart only by id, text and their order in the
// array.
QJsonObject offlineItem(const QString& id, const QString& text, const QString& roomId = u"r1"_s) {
    return {{u"message_id"_s, id},      {u"room_id"_s, roomId},
            {u"sender_id"_s, u"bob"_s}, {u"sender_device_id"_s, u"bob-device"_s},
            {u"ciphertext"_s, text},    {u"sent_at"_s, u"2026-01-01T10:00:00.000Z"_s},
            {u"kind"_s, u"text"_s},     {u"delivery_status"_s, u"sent"_s}};
}

// Token and device id are derived from the user name: "alice" gives "token-alice" and
// "alice-device". The push registration test relies on the device part of this pattern.
Session signedIn(const QString& user) {
    return {.authToken = u"token-"_s + user,
            .userId = user,
            .deviceId = user + u"-device"_s,
            .deviceName = u"test"_s,
            .hasRestored = true};
}

// A stand-in for the service whose offline queue answers are scripted, one per poll (the
// last repeats), and which records every request.
class ScriptedQueue {
public:
    // Must hold at least one element, because answer() falls back to constLast(). The initial
    // value is a single empty queue, so a test that scripts nothing sees polls without messages.
    QList<QJsonArray> offlineAnswers{QJsonArray{}};
    int offlineDelayMs = 0;
    int ackStatus = 200;

    QUrl baseUrl() const { return m_server.baseUrl(); }

    // "METHOD path" of every request, in arrival order.
    QStringList requests() const {
        // The query is cut off, so a poll with parameters still counts as "GET
        // /v1/messages/offline".
        QStringList lines;
        for (const RecordedRequest& request : m_server.requests())
            lines << QString::fromUtf8(request.method + ' ' + request.target.split('?').first());
        return lines;
    }
    qsizetype count(const QString& line) const { return requests().count(line); }
    // The bearer tokens the acknowledgements were sent with.
    QStringList ackTokens() const {
        QStringList tokens;
        for (const RecordedRequest& request : m_server.requests()) {
            if (request.target.endsWith("/ack"))
                tokens << QString::fromUtf8(request.header("authorization").value(0));
        }
        return tokens;
    }

private:
    // Routes by target and answers 404 to whatever is not scripted. The offline queue is matched
    // by prefix, so a query is allowed there, while the contact list needs an exact match.
    ScriptedHttpServer::Reply answer(const RecordedRequest& request) {
        if (request.target.startsWith("/v1/messages/offline")) {
            // With two answers scripted, poll 0 gets the first, poll 1 the second, and every later
            // poll the second again. The counter is not reset when a test replaces offlineAnswers
            // midway.
            const QJsonArray messages = m_polls < offlineAnswers.size()
                                            ? offlineAnswers.at(m_polls)
                                            : offlineAnswers.constLast();
            ++m_polls;
            // The messages are already chosen here and the delay only travels with the reply, so
            // replacing offlineAnswers afterwards does not change an answer that is still on its
            // way.
            return {.raw = json(200, {{u"messages"_s, messages}}), .delayMs = offlineDelayMs};
        }
        if (request.target.endsWith("/ack"))
            return {.raw = json(ackStatus, {})};
        if (request.target == "/v1/contact-list") {
            // The row carries no message text, so a preview seen in the inbox cannot have come
            // from this list.
            const QJsonObject row{{u"roomId"_s, u"r1"_s}, {u"label"_s, u"Боб"_s}};
            return {.raw = json(200, {{u"contacts"_s, QJsonArray{row}}})};
        }
        return {.raw = json(404, {{u"error"_s, u"not_found"_s}})};
    }

    static QByteArray json(int status, const QJsonObject& body) {
        return ScriptedHttpServer::response(status, "application/json",
                                            QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    qsizetype m_polls = 0;
    // Declared last so that it is constructed after, and destroyed before, the members its handler
    // reads through the captured pointer.
    ScriptedHttpServer m_server{[this](const RecordedRequest& r) { return answer(r); }};
};

} // namespace

// The inbox synchroniser against a scripted service: when it polls, what it announces,
// acknowledges and brings into the inbox, and what a slow service, a malformed queue or a
// change of session do to it.
class InboxSyncTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedQueue> m_service;
    std::unique_ptr<AppContext> m_context;

    // Created on first use, which lets a test script m_service beforehand. It returns only after
    // the stored session has been restored or the wait has run out; in the second case it warns
    // and hands out the context anyway, so later checks may fail for that reason.
    AppContext& context() {
        if (!m_context) {
            m_context = std::make_unique<AppContext>(test::inMemoryPlatform(m_service->baseUrl()));
            AppContext::setCurrent(m_context.get());
            SessionController* session = m_context->sessionProvider();
            if (!QTest::qWaitFor([session] { return session->state().hasRestored; }))
                qWarning("the stored session was never restored");
        }
        return *m_context;
    }
    // Replaces whatever session is current; no sign-out is needed in between.
    void signIn(const QString& user) {
        test::awaitValue(context().sessionProvider()->save(signedIn(user)));
    }
    void signOut() { test::awaitValue(context().sessionProvider()->clear()); }
    // The cast is unchecked and holds only while the in-memory platform supplies this lifecycle
    // type.
    InMemoryAppLifecycle& lifecycle() {
        return static_cast<InMemoryAppLifecycle&>(*context().appLifecycle());
    }
    // Timings a test does not name keep the defaults of InboxSyncTimings. The returned object
    // belongs to the test function and so dies before cleanup() takes the context away.
    std::unique_ptr<InboxSyncController> sync(InboxSyncTimings timings) {
        return std::make_unique<InboxSyncController>(context(), timings);
    }
    // An empty result means either that the room is not listed or that it has no preview.
    QString previewOf(const QString& roomId) {
        for (const Contact& contact : context().contactsProvider()->contacts()) {
            if (contact.roomId == roomId)
                return contact.lastMessagePreview;
        }
        return {};
    }
    // Lets the last inbox refresh end before the context goes.
    void settleInbox() { test::await(context().contactsProvider()->refresh()); }

private slots:
    void init() { m_service = std::make_unique<ScriptedQueue>(); }
    void cleanup() {
        // The context goes first, while the service it talks to is still up.
        m_context.reset();
        m_service.reset();
    }

    void firstPollComesOneIntervalAfterSignIn() {
        signIn(u"alice"_s);
        auto bridge = sync({.syncInterval = 400ms});
        QVERIFY(bridge->isPolling());
        // 150 ms is well short of the 400 ms interval, so a synchroniser that polled on creation
        // would already have been counted.
        QTest::qWait(150);
        QCOMPARE(m_service->count(u"GET /v1/messages/offline"_s), 0);
        QTRY_COMPARE(m_service->count(u"GET /v1/messages/offline"_s), 1);
    }

    void signedOutNeverPolls() {
        auto bridge = sync({.syncInterval = 20ms});
        QVERIFY(!bridge->isPolling());
        // Long enough for seven ticks of 20 ms, so a timer running without a session would show
        // up.
        QTest::qWait(150);
        QCOMPARE(m_service->count(u"GET /v1/messages/offline"_s), 0);
    }

    void backgroundStopsThePollAndForegroundPollsAtOnce() {
        signIn(u"alice"_s);
        // With a 10 s interval, the poll expected within 2 s of returning to the foreground cannot
        // be an ordinary tick.
        auto bridge = sync({.syncInterval = 10s});
        lifecycle().setForeground(false);
        QVERIFY(!bridge->isPolling());
        QTest::qWait(100);
        QCOMPARE(m_service->count(u"GET /v1/messages/offline"_s), 0);

        lifecycle().setForeground(true);
        QVERIFY(bridge->isPolling());
        QTRY_COMPARE_WITH_TIMEOUT(m_service->count(u"GET /v1/messages/offline"_s), 1, 2000);

        // Signing in while in the background starts no poll either.
        lifecycle().setForeground(false);
        signIn(u"carol"_s);
        QVERIFY(!bridge->isPolling());
    }

    // Three new messages: each brought into the inbox, the last one on the banner, three
    // acknowledgements one after the other, then one inbox reload.
    void batchIsAnnouncedAcknowledgedInOrderThenReloaded() {
        m_service->offlineAnswers = {QJsonArray{offlineItem(u"m1"_s, u"один"_s),
                                                offlineItem(u"m2"_s, u"два"_s),
                                                offlineItem(u"m3"_s, u"три"_s, u"r2"_s)},
                                     QJsonArray{}};
        signIn(u"alice"_s);
        auto bridge = sync({.syncInterval = 50ms});
        // The spy is attached before the event loop runs again, so the first batch cannot slip
        // past it.
        QSignalSpy announced(bridge.get(), &InboxSyncController::messageAnnounced);
        QTRY_COMPARE(announced.size(), 3);
        QCOMPARE(bridge->bannerText(), u"Новое сообщение: три"_s);
        QCOMPARE(announced.at(0).at(0).toString(), u"r1"_s);
        QCOMPARE(announced.at(2).at(2).toString(), u"три"_s);

        // A second poll shows that the first batch has been dealt with, so the requests compared
        // below are complete.
        QTRY_VERIFY(m_service->count(u"GET /v1/messages/offline"_s) >= 2);
        QStringList afterFirstPoll = m_service->requests();
        // Drops the requests made before the first poll, which are not part of the sequence under
        // test.
        afterFirstPoll = afterFirstPoll.mid(afterFirstPoll.indexOf(u"GET /v1/messages/offline"_s));
        QCOMPARE(afterFirstPoll.mid(0, 5),
                 (QStringList{u"GET /v1/messages/offline"_s, u"POST /v1/messages/m1/ack"_s,
                              u"POST /v1/messages/m2/ack"_s, u"POST /v1/messages/m3/ack"_s,
                              u"GET /v1/contact-list"_s}));
        // m1 and m2 share room r1 and a sending time; the later entry of the batch must win. m3
        // belongs to r2 and must not show here.
        QTRY_COMPARE(previewOf(u"r1"_s), u"два"_s);
        settleInbox();
    }

    // The service offers a message again when its acknowledgement failed: it reaches the inbox
    // again, is acknowledged again, and is announced only once.
    void messageOfferedTwiceIsAnnouncedOnce() {
        m_service->offlineAnswers = {QJsonArray{offlineItem(u"m1"_s, u"Привет"_s)}};
        m_service->ackStatus = 500;
        signIn(u"alice"_s);
        auto bridge = sync({.syncInterval = 30ms});
        QSignalSpy announced(bridge.get(), &InboxSyncController::messageAnnounced);
        // Three acknowledgements mean the same entry was processed at least three times, which
        // gives the single announcement below its weight.
        QTRY_VERIFY(m_service->count(u"POST /v1/messages/m1/ack"_s) >= 3);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(previewOf(u"r1"_s), u"Привет"_s);
        settleInbox();
    }

    void malformedEntriesAreSkipped() {
        // Of the four entries, one has a number as ciphertext, one is not an object and one has an
        // empty id. Only "good" may be announced and acknowledged.
        QJsonObject mistyped = offlineItem(u"bad"_s, u"x"_s);
        mistyped.insert(u"ciphertext"_s, 42);
        m_service->offlineAnswers = {
            QJsonArray{mistyped, 7, offlineItem(QString(), u"без id"_s),
                       offlineItem(u"good"_s, u"{\"mimeType\":\"audio/mp4\"}"_s)},
            QJsonArray{}};
        signIn(u"alice"_s);
        auto bridge = sync({.syncInterval = 50ms});
        QSignalSpy announced(bridge.get(), &InboxSyncController::messageAnnounced);
        // The reload follows the acknowledgements, as the batch test pins down, so waiting for
        // this second list request lets the list of acknowledgements be compared in full.
        QTRY_COMPARE(m_service->count(u"GET /v1/contact-list"_s), 2);
        QCOMPARE(announced.size(), 1);
        // A ciphertext that is JSON describing audio is announced by a label instead of its raw
        // text.
        QCOMPARE(announced.at(0).at(2).toString(), u"Голосовое"_s);
        const QStringList acks = m_service->requests().filter(u"/ack"_s);
        QCOMPARE(acks, QStringList{u"POST /v1/messages/good/ack"_s});
        settleInbox();
    }

    // A poll slower than the interval: ticks in between start no second poll.
    void slowServiceGetsOnePollAtATime() {
        m_service->offlineDelayMs = 600;
        m_service->offlineAnswers = {QJsonArray{offlineItem(u"m1"_s, u"Привет"_s)}, QJsonArray{}};
        signIn(u"alice"_s);
        auto bridge = sync({.syncInterval = 50ms});
        QTRY_COMPARE(m_service->count(u"GET /v1/messages/offline"_s), 1);
        // Eight ticks of 50 ms pass while the first answer is held back for 600 ms.
        QTest::qWait(400);
        QCOMPARE(m_service->count(u"GET /v1/messages/offline"_s), 1);
        QTRY_COMPARE(m_service->count(u"POST /v1/messages/m1/ack"_s), 1);
        QTRY_VERIFY(m_service->count(u"GET /v1/messages/offline"_s) >= 2);
        settleInbox();
    }

    // The answer of a poll started for alice arrives after she signed out and carol signed
    // in: none of it reaches carol's inbox, banner or acknowledgements.
    void answerOfAPreviousSessionIsDropped() {
        m_service->offlineDelayMs = 300;
        m_service->offlineAnswers = {QJsonArray{offlineItem(u"m1"_s, u"для Алисы"_s)}};
        signIn(u"alice"_s);
        auto bridge = sync({.syncInterval = 30ms});
        QSignalSpy announced(bridge.get(), &InboxSyncController::messageAnnounced);
        QTRY_COMPARE(m_service->count(u"GET /v1/messages/offline"_s), 1);
        signOut();
        // From here carol's own polls bring nothing, so any message seen below could only stem
        // from alice's answer.
        m_service->offlineAnswers = {QJsonArray{}};
        signIn(u"carol"_s);
        // Covers the rest of alice's 300 ms delay as well as a complete poll for carol, about 330
        // ms.
        QTest::qWait(700);
        QCOMPARE(announced.size(), 0);
        QCOMPARE(bridge->bannerText(), QString());
        QVERIFY(m_service->ackTokens().isEmpty());
        QCOMPARE(previewOf(u"r1"_s), QString());
        settleInbox();
    }

    void bannerGoesAfterItsTimeOrOnATap() {
        m_service->offlineAnswers = {QJsonArray{offlineItem(u"m1"_s, u"  Привет  "_s)},
                                     QJsonArray{offlineItem(u"m2"_s, u"Ещё"_s)}, QJsonArray{}};
        signIn(u"alice"_s);
        // The second message comes about 100 ms after the first, inside the 300 ms banner time, so
        // it replaces a banner that is still showing. The padding around the first text is
        // trimmed.
        auto bridge = sync({.syncInterval = 100ms, .bannerDuration = 300ms});
        QTRY_COMPARE(bridge->bannerText(), u"Новое сообщение: Привет"_s);
        QTRY_COMPARE(bridge->bannerText(), u"Новое сообщение: Ещё"_s);
        QTRY_COMPARE(bridge->bannerText(), QString());
        // The banner has already timed out here; removing it once more must leave the text empty.
        bridge->removeBanner();
        QCOMPARE(bridge->bannerText(), QString());
        settleInbox();
    }

    // Registered two seconds (here: a moment) after a session begins, again only for another
    // user or device, forgotten on sign-out.
    void pushRegistrationFollowsUserAndDevice() {
        signIn(u"alice"_s);
        auto bridge = sync({.syncInterval = 10s, .pushRegistrationDelay = 100ms});
        QCOMPARE(bridge->registeredPushKey(), QString());
        QTRY_COMPARE(bridge->registeredPushKey(), u"alice:alice-device"_s);
        signOut();
        // Compared without waiting: the key must be gone by the time sign-out has completed.
        QCOMPARE(bridge->registeredPushKey(), QString());
        Session carol = signedIn(u"carol"_s);
        // A device id that does not follow the user name shows that the key is built from the
        // session's own device.
        carol.deviceId = u"laptop"_s;
        test::awaitValue(context().sessionProvider()->save(carol));
        QTRY_COMPARE(bridge->registeredPushKey(), u"carol:laptop"_s);
    }
};

} // namespace zelk

// A core application suffices, since the tests need an event loop but no display. The moc include
// below is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(zelk::InboxSyncTest)
#include "tst_inboxsync.moc"
