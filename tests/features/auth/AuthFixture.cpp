/*
 * Builds an app context on in-memory platform layers pointed at the fixture's own server, seeds
 * its secure store beforehand, and makes that context current.
 */
#include "AuthFixture.h"

#include "core/SessionController.h"
#include "core/SessionRepository.h"
#include "support/InMemoryPlatform.h"

#include <QJsonDocument>
#include <QTest>

namespace zelk::test {

AuthFixture::AuthFixture(const Session& storedSession) {
    auto secureStore = std::make_unique<InMemorySecureStore>();
    // The address is taken before ownership moves into the platform layers; it must not be used
    // once the context is gone.
    m_secureStore = secureStore.get();
    if (storedSession.isAuthenticated())
        m_secureStore->setEntry(SessionRepository::storageKey,
                                QString::fromUtf8(storedSession.toJsonText()));
    PlatformLayers platform = inMemoryPlatform(m_server.baseUrl());
    platform.secureStore = std::move(secureStore);
    m_context = std::make_unique<AppContext>(std::move(platform));
    AppContext::setCurrent(m_context.get());
}

AuthFixture::~AuthFixture() = default;

Session AuthFixture::storedSession() const {
    const QString text = m_secureStore->entries().value(SessionRepository::storageKey);
    // With no entry the text is empty and parses to an empty object, so Session gets no fields.
    return Session::fromJson(QJsonDocument::fromJson(text.toUtf8()).object());
}

void AuthFixture::waitForRestore() {
    SessionController* session = m_context->sessionProvider();
    QTRY_VERIFY(session->state().hasRestored);
}

} // namespace zelk::test
