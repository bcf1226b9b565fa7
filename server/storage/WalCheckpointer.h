#pragma once

#include <QString>
#include <QThread>

#include <atomic>

namespace zelk::server {

// Copies the write-ahead log back into the database file on a thread and connection of its
// own, so the file syncs this takes never stall the thread that answers requests and sockets.
// Commits stay durable without it: they are in the log.
class WalCheckpointer {
public:
    explicit WalCheckpointer(const QString& filePath);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for one checkpoint; requests made while one waits to run fold into it.
    void request();

private:
    class Worker;

    QThread m_thread;
    Worker* m_worker;
    std::atomic<bool> m_requested = false;
};

} // namespace zelk::server
