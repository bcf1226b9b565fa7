#include "platform/KeychainSecureStore.h"

#include <QLoggingCategory>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <QCoroSignal>

namespace zelk {

namespace {

Q_LOGGING_CATEGORY(lcSecureStore, "zelk.securestore")

struct JobOutcome {
    bool timedOut = true;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// Waits for one keychain job or its deadline, whichever comes first. The job deletes itself
// when it finishes, even after the deadline, so a late answer touches nothing of ours.
class JobWatch : public QObject {
    Q_OBJECT
public:
    JobWatch(QKeychain::Job* job, std::chrono::milliseconds limit) {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &JobWatch::settled);
        connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job* finished) {
            m_outcome.timedOut = false;
            m_outcome.error = finished->error();
            m_outcome.errorString = finished->errorString();
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                m_outcome.text = read->textData();
            m_deadline.stop();
            emit settled();
        });
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        m_deadline.start(limit);
        job->start();
    }

    const JobOutcome& outcome() const { return m_outcome; }
    bool isSettled() const { return !m_outcome.timedOut || !m_deadline.isActive(); }

signals:
    void settled();

private:
    QTimer m_deadline;
    JobOutcome m_outcome;
};

QCoro::Task<JobOutcome> run(QKeychain::Job* job, QString key, std::chrono::milliseconds limit) {
    job->setKey(key);
    JobWatch watch(job, limit);
    if (!watch.isSettled()) {
        auto settled = qCoro(&watch, &JobWatch::settled);
        co_await std::move(settled);
    }
    co_return watch.outcome();
}

[[noreturn]] void fail(const char* operation, const JobOutcome& outcome) {
    const QString reason = outcome.timedOut ? QStringLiteral("timeout") : outcome.errorString;
    qCWarning(lcSecureStore) << operation << "failed:" << reason;
    throw SecureStoreFailure(
        QStringLiteral("secure store %1 failed: %2").arg(QLatin1String(operation), reason));
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString serviceName, std::chrono::milliseconds timeLimit)
    : m_serviceName(std::move(serviceName))
    , m_timeLimit(timeLimit) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    auto reading = run(new QKeychain::ReadPasswordJob(m_serviceName), key, m_timeLimit);
    const JobOutcome outcome = co_await std::move(reading);
    if (outcome.timedOut ||
        (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound))
        fail("read", outcome);
    if (outcome.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return outcome.text;
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    auto* job = new QKeychain::WritePasswordJob(m_serviceName);
    job->setTextData(value);
    auto writing = run(job, key, m_timeLimit);
    const JobOutcome outcome = co_await std::move(writing);
    if (outcome.timedOut || outcome.error != QKeychain::NoError)
        fail("write", outcome);
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
    auto removing = run(new QKeychain::DeletePasswordJob(m_serviceName), key, m_timeLimit);
    const JobOutcome outcome = co_await std::move(removing);
    if (outcome.timedOut ||
        (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound))
        fail("remove", outcome);
}

} // namespace zelk

#include "KeychainSecureStore.moc"
