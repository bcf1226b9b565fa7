#pragma once

#include "TestServer.h"

#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace zelk::bench {

// The real service on a thread of its own, so that its work (storing, broadcasting, serving
// pictures) is not counted in the frames of the screen a benchmark draws on the main thread.
// Sign-ups and blocking HTTP calls from the main thread reach it like any client.
class ServiceThread : public QThread {
public:
    ServiceThread() {
        QMutexLocker lock(&m_mutex);
        start();
        while (!m_server)
            m_started.wait(&m_mutex);
    }
    ~ServiceThread() override {
        quit();
        wait();
    }

    test::TestServer& server() { return *m_server; }
    QUrl baseUrl() const { return m_baseUrl; }

    // Runs `work` on the service's thread, where clients of the service may block.
    template <typename Work> void post(Work work) {
        QMetaObject::invokeMethod(m_anchor, std::move(work), Qt::QueuedConnection);
    }

protected:
    void run() override {
        test::TestServer server;
        QObject anchor;
        {
            QMutexLocker lock(&m_mutex);
            m_anchor = &anchor;
            m_baseUrl = server.baseUrl();
            m_server = &server;
            m_started.wakeAll();
        }
        exec();
    }

private:
    QMutex m_mutex;
    QWaitCondition m_started;
    test::TestServer* m_server = nullptr;
    QObject* m_anchor = nullptr;
    QUrl m_baseUrl;
};

} // namespace zelk::bench
