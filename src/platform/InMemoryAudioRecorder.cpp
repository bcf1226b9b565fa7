#include "platform/InMemoryAudioRecorder.h"

#include <QFile>
#include <QPointer>

#include <utility>

namespace zelk {

QCoro::Task<bool> InMemoryAudioRecorder::hasPermission() {
    co_return permissionGranted;
}

QCoro::Task<> InMemoryAudioRecorder::start(QString path) {
    QPointer self = this;
    ++m_startCount;
    auto started = startStep.perform();
    co_await std::move(started);
    if (!self)
        co_return;
    m_path = path;
    m_recording = true;
    // Like a real encoder, the file is there from the start.
    QFile(m_path).open(QIODevice::WriteOnly);
}

QCoro::Task<QString> InMemoryAudioRecorder::stop() {
    QPointer self = this;
    auto stopped = stopStep.perform();
    co_await std::move(stopped);
    if (!self)
        co_return QString();
    // A recording cancelled meanwhile has no file left to finish. Copies of the path are
    // returned: QCoro moves from a returned member.
    if (!std::exchange(m_recording, false))
        co_return QString(m_path);
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly))
        file.write(recordedBytes);
    co_return QString(m_path);
}

QCoro::Task<> InMemoryAudioRecorder::cancel() {
    QPointer self = this;
    auto cancelled = cancelStep.perform();
    co_await std::move(cancelled);
    if (!self)
        co_return;
    m_recording = false;
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

} // namespace zelk
