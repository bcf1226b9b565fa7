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
    if (auto stored = co_await m_secureStore.read(storageKey))
        co_return stored;

    const std::optional<QString> legacy = m_preferences.string(storageKey);
    if (!legacy || legacy->isEmpty())
        co_return std::nullopt;
    // Removed from the plain store only once the secure store holds it.
    co_await m_secureStore.write(storageKey, *legacy);
    m_preferences.remove(storageKey);
    co_return legacy;
}

QCoro::Task<Session> SessionRepository::read() {
    const std::optional<QString> raw = co_await readRaw();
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
    co_await m_secureStore.write(storageKey, text);
}

QCoro::Task<> SessionRepository::clear() {
    co_await m_secureStore.remove(storageKey);
    m_preferences.remove(storageKey);
}

} // namespace zelk
