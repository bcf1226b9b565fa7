#pragma once

#include "TestServer.h"

#include "core/Session.h"

namespace zelk::test {

// The signed-in session of a test user, as the app holds it after a sign-in.
inline Session sessionOf(const TestUser& user) {
    using namespace Qt::StringLiterals;
    return Session{.authToken = user.token,
                   .userId = user.userId,
                   .deviceId = user.deviceId,
                   .deviceName = u"ZELK test"_s,
                   .hasRestored = true};
}

} // namespace zelk::test
