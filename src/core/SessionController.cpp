#include "core/SessionController.h"

#include "core/SessionRepository.h"
#include "core/StartDetached.h"
#include "core/TaskDeadline.h"
#include "models/JsonError.h"

#include <QLoggingCategory>
#include <QPointer>

namespace zelk {

namespace {
Q_LOGGING_CATEGORY(lcSession, "zelk.session")
}

SessionController::SessionController(SessionRepository& repository, QObject* parent)
    : QObject(parent)
    , m_repository(repository) {
    startDetached(restore(), QStringLiteral("session restore"));
}

QCoro::Task<> SessionController::restore() {
    QPointer self = this;
    Session restored;
    bool badEntry = false;
    try {
        // A store that never answers must not hold the start-up screen: past the store's own
        // time limit the app starts signed out.
        auto read = m_repository.read();
        auto reading = awaitWithin(std::move(read), m_repository.timeLimit());
        const WithinLimit<Session> answer = co_await std::move(reading);
        if (answer)
            restored = *answer;
        else
            qCWarning(lcSession) << "the credential store did not answer; starting signed out";
    } catch (const JsonError& error) {
        qCWarning(lcSession) << "stored session is unreadable and is removed:" << error.what();
        badEntry = true;
    } catch (const std::exception& error) {
        // The start-up screen waits for the restore, so it ends signed out rather than never.
        qCWarning(lcSession) << "session restore failed:" << error.what();
    }
    if (badEntry) {
        try {
            auto clearing = m_repository.clear();
            co_await std::move(clearing);
        } catch (const std::exception& error) {
            qCWarning(lcSession) << "removing the unreadable session failed:" << error.what();
        }
    }
    // A save or clear that finished meanwhile is newer than anything stored before it.
    if (!self || m_state.hasRestored)
        co_return;
    setState(restored.withRestored());
}

QCoro::Task<> SessionController::save(Session session) {
    QPointer self = this;
    const Session record = session.withRestored();
    auto writing = m_repository.write(record);
    co_await std::move(writing);
    if (self)
        setState(record);
}

QCoro::Task<> SessionController::clear() {
    QPointer self = this;
    auto clearing = m_repository.clear();
    co_await std::move(clearing);
    if (self)
        setState(Session{}.withRestored());
}

void SessionController::setState(const Session& next) {
    const Session previous = std::exchange(m_state, next);
    emit stateChanged(previous, next);
}

} // namespace zelk
