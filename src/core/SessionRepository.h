#pragma once

#include "core/Session.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <optional>

namespace zelk {

class Preferences;
class SecureStore;

// Keeps the session between launches as one JSON text in the secure credential store. An
// entry that older versions left in the plain preference store is moved over once.
class ZELKCORE_EXPORT SessionRepository : public QObject {
    Q_OBJECT
public:
    static inline const QString storageKey = QStringLiteral("peltomob_session");

    SessionRepository(SecureStore& secureStore, Preferences& preferences,
                      QObject* parent = nullptr);

    // The stored session, or the empty one when nothing is stored. Throws JsonError for a
    // stored text that is not a JSON object of the session's shape.
    QCoro::Task<Session> read();
    QCoro::Task<> write(Session session);
    QCoro::Task<> clear();
    // How long the credential store may leave a call unanswered.
    std::chrono::milliseconds timeLimit() const;

private:
    QCoro::Task<std::optional<QString>> readRaw();

    SecureStore& m_secureStore;
    Preferences& m_preferences;
};

} // namespace zelk
