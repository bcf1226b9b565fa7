#pragma once

#include "TestServer.h"
#include "core/AppContext.h"
#include "core/Session.h"

#include <memory>

namespace zelk {
class InMemorySecureStore;
}

namespace zelk::test {

// The app's composition root on in-memory platform layers, talking to the real service
// started in-process. The context is made current, as the start-up entry does.
class AuthFixture {
public:
    // `storedSession`, when it has a token, is in the secure store before the app starts.
    explicit AuthFixture(const Session& storedSession = {});
    ~AuthFixture();

    TestServer& server() { return m_server; }
    AppContext& context() { return *m_context; }
    InMemorySecureStore& secureStore() { return *m_secureStore; }
    // What the secure store holds under the session key, read back as a session.
    Session storedSession() const;
    // Waits until the session holder has looked up the stored session.
    void waitForRestore();

private:
    TestServer m_server;
    InMemorySecureStore* m_secureStore = nullptr;
    std::unique_ptr<AppContext> m_context;
};

} // namespace zelk::test
