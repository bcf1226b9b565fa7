#pragma once

#include "core/Session.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zelk {

class SessionRepository;

// Observable holder of the current session. Starts with the empty session and restores the
// stored one once at construction; `hasRestored` tells when that lookup has finished, at the
// latest after the credential store's time limit.
class ZELKCORE_EXPORT SessionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.sessionProvider")
    Q_PROPERTY(zelk::Session state READ state NOTIFY stateChanged)

public:
    explicit SessionController(SessionRepository& repository, QObject* parent = nullptr);

    Session state() const { return m_state; }

    // Stores the session (marked restored) and then publishes it. A storage failure leaves
    // the state unchanged and reaches the caller.
    QCoro::Task<> save(Session session);
    // Removes the stored session and then publishes the empty one (marked restored).
    QCoro::Task<> clear();

signals:
    void stateChanged(const zelk::Session& previous, const zelk::Session& next);

private:
    QCoro::Task<> restore();
    void setState(const Session& next);

    SessionRepository& m_repository;
    Session m_state;
};

} // namespace zelk
