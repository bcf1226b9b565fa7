/*
 * Gives each person a separate app context that starts out signed in, and opens conversations on
 * it. A context is current only while a controller is being constructed, so several people can
 * take part in one test. The waits run the event loop, so an application object must exist.
 */
#include "ChatPerson.h"

#include "core/SessionController.h"
#include "core/SessionRepository.h"
#include "core/inbox/InboxController.h"
#include "support/AwaitTask.h"
#include "support/InMemoryPlatform.h"

#include <QTest>

namespace zelk::test {

ChatPerson::ChatPerson(const QUrl& serverUrl, const TestUser& user)
    : m_user(user) {
    const Session session{.authToken = user.token,
                          .userId = user.userId,
                          .deviceId = user.deviceId,
                          .deviceName = QStringLiteral("ZELK test"),
                          .hasRestored = true};
    auto secureStore = std::make_unique<InMemorySecureStore>();
    // Stored before the context is built, so that its restore finds the session.
    secureStore->setEntry(SessionRepository::storageKey, QString::fromUtf8(session.toJsonText()));
    PlatformLayers platform = inMemoryPlatform(serverUrl);
    platform.secureStore = std::move(secureStore);
    m_context = std::make_unique<AppContext>(std::move(platform));
    SessionController* restored = m_context->sessionProvider();
    if (!QTest::qWaitFor([restored] { return restored->state().hasRestored; }))
        qFatal("the stored session was never restored");
    // Comes after the restore so that the refresh has a session, and before any conversation can
    // be opened.
    awaitValue(m_context->contactsProvider()->refresh());
}

ChatPerson::~ChatPerson() = default;

std::unique_ptr<ChatRoomController> ChatPerson::open(const QString& roomId,
                                                     const QString& topicId) {
    // The conversation takes its holders when it is made; no context stays
    // current after.
    AppContext::setCurrent(m_context.get());
    auto room = std::make_unique<ChatRoomController>();
    AppContext::setCurrent(nullptr);
    // The topic must be set before the room id, because setting the id starts the loading.
    if (!topicId.isEmpty())
        room->room()->setActiveTopicId(topicId);
    room->setRoomId(roomId);
    return room;
}

std::unique_ptr<ChatRoomController> ChatPerson::openJoined(const QString& roomId,
                                                           const QString& topicId) {
    auto room = open(roomId, topicId);
    ChatRoomController* opened = room.get();
    // A time-out only logs a warning; the room is returned anyway, possibly not joined, and the
    // caller's own checks have to notice.
    if (!QTest::qWaitFor([opened] {
            return !opened->isLoading() && opened->connection()->isRealtimeConnected();
        }))
        qWarning("the conversation of %s did not load and join", qPrintable(m_user.userId));
    return room;
}

QStringList messageIds(ChatRoomController& room) {
    QStringList ids;
    for (const ChatMessage& message : room.messages()->messages())
        ids.append(message.messageId);
    return ids;
}

} // namespace zelk::test
