/*
 * Runs SQLite checkpoints on a dedicated thread. request() queues a call to the worker, which
 * opens its connection at the first checkpoint and keeps it for later ones. The two threads share
 * one atomic flag, which is true while a queued checkpoint has not yet started.
 */
#include "storage/WalCheckpointer.h"

#include "ServerLog.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace zelk::server {

// Lives on the checkpoint thread; its connection is opened, used and closed there only.
class WalCheckpointer::Worker : public QObject {
public:
    Worker(QString filePath, std::atomic<bool>& requested)
        : m_filePath(std::move(filePath))
        , m_requested(requested) {}

    ~Worker() override {
        if (m_connectionName.isEmpty())
            return;
        m_db.close();
        // removeDatabase() expects no handle to the connection to remain, so the member is emptied
        // first.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }

    void checkpoint() {
        // Cleared before the work: a request arriving during this checkpoint then queues another
        // one.
        m_requested = false;
        if (!open())
            return;
        // PASSIVE: copies what no reader still needs and never waits for the writer.
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
            qCWarning(lcServer) << "checkpoint failed:" << query.lastError().text();
    }

private:
    bool open() {
        if (m_db.isOpen())
            return true;
        // Registered once; after a failed open the next checkpoint retries the same connection.
        if (m_connectionName.isEmpty()) {
            m_connectionName = QStringLiteral("zelk-checkpoint-") +
                               QUuid::createUuid().toString(QUuid::WithoutBraces);
            m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
            m_db.setDatabaseName(m_filePath);
            m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        }
        if (m_db.open())
            return true;
        qCWarning(lcServer) << "checkpoint connection failed:" << m_db.lastError().text();
        return false;
    }

    QString m_filePath;
    std::atomic<bool>& m_requested;
    QString m_connectionName;
    QSqlDatabase m_db;
};

WalCheckpointer::WalCheckpointer(const QString& filePath)
    : m_worker(new Worker(filePath, m_requested)) {
    m_thread.setObjectName(QStringLiteral("zelk-checkpoint"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

WalCheckpointer::~WalCheckpointer() {
    // The connection closes on its own thread, after any checkpoint under way.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { delete worker; }, Qt::BlockingQueuedConnection);
    // Comes after the blocking call, which needs the thread's event loop still running.
    m_thread.quit();
    m_thread.wait();
}

void WalCheckpointer::request() {
    // Only the call that turns the flag from false to true queues work, so three quick requests
    // make one checkpoint.
    if (!m_requested.exchange(true))
        QMetaObject::invokeMethod(m_worker, &Worker::checkpoint, Qt::QueuedConnection);
}

} // namespace zelk::server
