#pragma once

#include "TestHttpClient.h"
#include "TestServer.h"

#include "api/ApiClient.h"
#include "core/AppContext.h"
#include "core/Session.h"
#include "core/SessionController.h"
#include "core/SessionRepository.h"
#include "platform/InMemoryPreferences.h"
#include "platform/InMemorySecureStore.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace zelk::test {

// The real service in-process with two users, alice and bob, who share a direct room, and
// the app side of alice: an API client and a session holder over in-memory stores. Counts
// the requests the service logs, so tests can tell whether a request was made at all.
class InboxFixture {
public:
    InboxFixture();
    ~InboxFixture();

    // How many requests with this method and path the service has answered, e.g.
    // "GET /v1/contact-list".
    static int requests(const QString& methodAndPath);

    // Saves alice's session as the current one and waits for it.
    void signInAlice();
    // An app context over the service, signed in as alice and made current as the start-up
    // entry makes the app's: screens' view-models take their shared holders from it.
    std::unique_ptr<AppContext> aliceContext();
    Session aliceSession() const;
    // Opens alice's direct room with `other`; returns its id.
    QString openDirectRoomWith(const TestUser& other);
    // Posts a message from `sender` into the direct room; returns the message id.
    QString post(const TestUser& sender, const QString& ciphertext, const QString& kind,
                 const QString& sentAt);

    TestServer server;
    TestHttpClient http;
    TestUser alice;
    TestUser bob;
    QString directRoomId;

    InMemorySecureStore secureStore;
    InMemoryPreferences preferences;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<SessionRepository> repository;
    std::unique_ptr<SessionController> session;
};

} // namespace zelk::test
