#pragma once

#include "ServerTestClient.h"
#include "TestServer.h"

namespace zelk::test {

// The service in-process with two signed-up people, alice and bob, and a REST client for it:
// where the service's own tests start. The service's per-request log is off.
struct TwoUserFixture {
    explicit TwoUserFixture(server::DevServerOptions options = {});

    // Restarts the service on the same data folder and points the client at its new port.
    void restartServer();

    TestServer server;
    ServerTestClient http;
    TestUser alice;
    TestUser bob;
};

} // namespace zelk::test
