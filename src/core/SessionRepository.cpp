/*
 * Keeps the session as one JSON text under a single key. Reading asks the secure store first,
 * falls back to the preference store and moves what it finds there, then parses the text into a
 * Session. Writing touches the secure store alone, while clearing empties both.
 */
#include "core/SessionRepository.h"

#include "models/JsonError.h"
#include "platform/Preferences.h"
#include "platform/SecureStore.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace zelk {

SessionRepository::SessionRepository(SecureStore& secureStore, Preferences& preferences,
                                     QObject* parent)
    : QObject(parent)
    , m_secureStore(secureStore)
    , m_preferences(preferences) {}

QCoro::Task<std::optional<QString>> SessionRepository::readRaw() {
    auto reading = m_secureStore.read(storageKey);
    // Tests presence, not content: an empty secure entry is returned as well, and the preference
    // store is then not consulted.
    if (auto stored = co_await std::move(reading))
        co_return stored;

    const std::optional<QString> legacy = m_preferences.string(storageKey);
    if (!legacy || legacy->isEmpty())
        co_return std::nullopt;
    // Removed from the plain store only once the secure store holds it.
    auto moving = m_secureStore.write(storageKey, *legacy);
    // If this write throws, the removal below is skipped and the read fails, so the old entry is
    // still there for the next attempt.
    co_await std::move(moving);
    m_preferences.remove(storageKey);
    co_return legacy;
}

QCoro::Task<Session> SessionRepository::read() {
    auto reading = readRaw();
    const std::optional<QString> raw = co_await std::move(reading);
    // An empty text means signed out; passed on to the parser it would throw instead.
    if (!raw || raw->isEmpty())
        co_return Session{};

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(raw->toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JsonError(
            QStringLiteral("stored session is not JSON: %1").arg(parseError.errorString()));
    if (!document.isObject())
        throw JsonError(QStringLiteral("stored session is not a JSON object"));
    co_return Session::fromJson(document.object());
}

QCoro::Task<> SessionRepository::write(Session session) {
    const QString text = QString::fromUtf8(session.toJsonText());
    auto writing = m_secureStore.write(storageKey, text);
    co_await std::move(writing);
}

std::chrono::milliseconds SessionRepository::timeLimit() const {
    return m_secureStore.timeLimit();
}

QCoro::Task<> SessionRepository::clear() {
    auto removing = m_secureStore.remove(storageKey);
    co_await std::move(removing);
    // An old entry left here would be moved back into the secure store by the next read, undoing
    // the sign-out.
    m_preferences.remove(storageKey);
}

} // namespace zelk
