/*
 * Sets up a service with two users and a shared direct room, then builds alice's client objects
 * against it without signing her in. The constructor first diverts Qt's log output to a handler
 * that tallies answered requests, and the destructor puts the former handler back. The tally and
 * the saved handler are file-wide, so fixtures must live one after another, not side by side.
 */
#include "InboxFixture.h"

#include "support/AwaitTask.h"
#include "support/InMemoryPlatform.h"

#include <QHash>
#include <QJsonArray>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace zelk::test {

namespace {

QHash<QString, int> answeredRequests;
QtMessageHandler previousHandler = nullptr;
int messageCounter = 0;

// The service logs "<METHOD> <path> <status> …" for every answered request.
void countRequests(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A line starting "GET /v1/contact-list 200" counts under "GET /v1/contact-list". Info lines
    // of the service stop here; other messages go on to the previous handler.
    if (qstrcmp(context.category, "zelk.server") == 0 && type == QtInfoMsg) {
        const QStringList words = message.split(u' ');
        if (words.size() >= 2)
            ++answeredRequests[words.at(0) + u' ' + words.at(1)];
        return;
    }
    previousHandler(type, context, message);
}

} // namespace

InboxFixture::InboxFixture()
    : http(server.baseUrl()) {
    answeredRequests.clear();
    previousHandler = qInstallMessageHandler(countRequests);
    alice = server.signUp(u"alice"_s);
    bob = server.signUp(u"bob"_s);
    directRoomId = openDirectRoomWith(bob);

    api = std::make_unique<ApiClient>(server.baseUrl());
    repository = std::make_unique<SessionRepository>(secureStore, preferences);
    session = std::make_unique<SessionController>(*repository);
    QTRY_VERIFY(session->state().hasRestored);
    // Drops the sign-ups and the room opening above, so a test's counts start at zero.
    answeredRequests.clear();
}

InboxFixture::~InboxFixture() {
    qInstallMessageHandler(previousHandler);
}

int InboxFixture::requests(const QString& methodAndPath) {
    return answeredRequests.value(methodAndPath);
}

Session InboxFixture::aliceSession() const {
    return Session{.authToken = alice.token,
                   .userId = alice.userId,
                   .deviceId = alice.deviceId,
                   .deviceName = u"ZELK test"_s,
                   .hasRestored = true};
}

void InboxFixture::signInAlice() {
    await(session->save(aliceSession()));
}

std::unique_ptr<AppContext> InboxFixture::aliceContext() {
    auto context = std::make_unique<AppContext>(inMemoryPlatform(server.baseUrl()));
    // The caller owns the context; what is set as current is a plain pointer to it.
    AppContext::setCurrent(context.get());
    SessionController* current = context->sessionProvider();
    // A timeout here gives just a warning, and the save below still runs.
    if (!QTest::qWaitFor([current] { return current->state().hasRestored; }))
        qWarning("inbox fixture: the stored session was never restored");
    await(current->save(aliceSession()));
    return context;
}

QString InboxFixture::openDirectRoomWith(const TestUser& other) {
    const HttpResult room = http.postJson(
        u"/v1/rooms/direct"_s, {{u"participantUserIds"_s, QJsonArray{other.userId}}}, alice.token);
    // An answer without a roomId gives an empty string.
    return room.json().value("roomId"_L1).toString();
}

QString InboxFixture::post(const TestUser& sender, const QString& ciphertext, const QString& kind,
                           const QString& sentAt) {
    // The counter is not reset between fixtures, so ids stay distinct for the whole process.
    const QString messageId = u"test-message-%1"_s.arg(++messageCounter);
    http.postJson(u"/v1/messages"_s,
                  {{u"roomId"_s, directRoomId},
                   {u"messageId"_s, messageId},
                   {u"ciphertext"_s, ciphertext},
                   {u"sentAt"_s, sentAt},
                   {u"kind"_s, kind}},
                  sender.token);
    return messageId;
}

} // namespace zelk::test
