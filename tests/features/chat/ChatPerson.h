#pragma once

#include "TestServer.h"

#include "core/AppContext.h"
#include "features/chat/ChatRoomController.h"
#include "platform/InMemoryAudioRecorder.h"

#include <memory>

namespace zelk::test {

// One signed-in person of a conversation test, on their own composition root
// (session, inbox, API client) against the in-process service.
class ChatPerson {
public:
    ChatPerson(const QUrl& serverUrl, const TestUser& user);
    ~ChatPerson();

    const TestUser& user() const { return m_user; }
    AppContext& context() { return *m_context; }
    // The in-memory microphones this person's screens have opened, the newest last.
    InMemoryAudioRecorders& microphones() {
        return static_cast<InMemoryAudioRecorders&>(m_context->audioRecorders());
    }
    // The conversation as this person's screen opens it (in a group, on `topicId`
    // when given); it starts loading at once.
    std::unique_ptr<ChatRoomController> open(const QString& roomId, const QString& topicId = {});
    // `open`, then waits until the history is shown and the room joined.
    std::unique_ptr<ChatRoomController> openJoined(const QString& roomId,
                                                   const QString& topicId = {});

private:
    TestUser m_user;
    std::unique_ptr<AppContext> m_context;
};

// The ids of the conversation's messages, oldest first.
QStringList messageIds(ChatRoomController& room);

} // namespace zelk::test
