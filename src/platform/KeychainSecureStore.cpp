#include "platform/KeychainSecureStore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <QCoroSignal>

#include <functional>

namespace zelk {

namespace {

Q_LOGGING_CATEGORY(lcSecureStore, "zelk.securestore")

using namespace std::chrono_literals;

struct JobOutcome {
    bool timedOut = true;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// The store's jobs run on a thread of their own: their round trips over the session bus then
// go on while the UI thread is busy, which at start-up means while the first screens compile.
// One thread serves every store of the process, because the keychain library queues its jobs
// on the thread that started the first one.
QThread* keychainThread() {
    static QThread* const thread = [] {
        auto* started = new QThread;
        started->setObjectName(QStringLiteral("keychain"));
        started->start();
        qAddPostRoutine([] {
            QThread* running = keychainThread();
            running->quit();
            // A job stuck in a silent bus must not hold the exit; the process ends it then.
            if (running->wait(QDeadlineTimer(1s)))
                delete running;
        });
        return started;
    }();
    return thread;
}

// Carries one job's outcome from the keychain thread back to the caller's thread.
class JobReport : public QObject {
    Q_OBJECT
signals:
    void finished(const JobOutcome& outcome);
};

// Waits for one keychain job or its deadline, whichever comes first. A late answer arrives
// after the watch is gone and reaches nothing.
class JobWatch : public QObject {
    Q_OBJECT
public:
    JobWatch(std::function<QKeychain::Job*()> makeJob, const QString& key,
             std::chrono::milliseconds limit) {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &JobWatch::settled);
        m_deadline.start(limit);

        auto* report = new JobReport;
        report->moveToThread(keychainThread());
        connect(report, &JobReport::finished, this, [this](const JobOutcome& outcome) {
            m_outcome = outcome;
            m_deadline.stop();
            emit settled();
        });
        QMetaObject::invokeMethod(report, [report, makeJob = std::move(makeJob), key] {
            QKeychain::Job* job = makeJob();
            job->setKey(key);
            job->setAutoDelete(true);
            job->setInsecureFallback(false);
            // Read on the keychain thread: the job deletes itself right after it finishes.
            connect(job, &QKeychain::Job::finished, report, [report](QKeychain::Job* done) {
                JobOutcome outcome;
                outcome.timedOut = false;
                outcome.error = done->error();
                outcome.errorString = done->errorString();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                    outcome.text = read->textData();
                emit report->finished(outcome);
                report->deleteLater();
            });
            job->start();
        });
    }

    const JobOutcome& outcome() const { return m_outcome; }
    bool isSettled() const { return !m_outcome.timedOut || !m_deadline.isActive(); }

signals:
    void settled();

private:
    QTimer m_deadline;
    JobOutcome m_outcome;
};

QCoro::Task<JobOutcome> run(std::function<QKeychain::Job*()> makeJob, QString key,
                            std::chrono::milliseconds limit) {
    JobWatch watch(std::move(makeJob), key, limit);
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
    , m_timeLimit(timeLimit) {
    keychainThread();
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    auto reading =
        run([service = m_serviceName] { return new QKeychain::ReadPasswordJob(service); }, key,
            m_timeLimit);
    const JobOutcome outcome = co_await std::move(reading);
    if (outcome.timedOut ||
        (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound))
        fail("read", outcome);
    if (outcome.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return outcome.text;
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    auto writing = run(
        [service = m_serviceName, value] {
            auto* job = new QKeychain::WritePasswordJob(service);
            job->setTextData(value);
            return job;
        },
        key, m_timeLimit);
    const JobOutcome outcome = co_await std::move(writing);
    if (outcome.timedOut || outcome.error != QKeychain::NoError)
        fail("write", outcome);
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
    auto removing =
        run([service = m_serviceName] { return new QKeychain::DeletePasswordJob(service); }, key,
            m_timeLimit);
    const JobOutcome outcome = co_await std::move(removing);
    if (outcome.timedOut ||
        (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound))
        fail("remove", outcome);
}

} // namespace zelk

#include "KeychainSecureStore.moc"
