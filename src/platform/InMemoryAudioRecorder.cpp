#include "platform/InMemoryAudioRecorder.h"

#include "platform/MediaCaptureFailure.h"

#include <QCoroTimer>
#include <QFile>
#include <QPointer>

namespace zelk {

namespace {
QCoro::Task<> perform(InMemoryAudioRecorder::Step step) {
    if (step.delay.count() > 0)
        co_await QCoro::sleepFor(step.delay);
    if (step.failure)
        throw MediaCaptureFailure(*step.failure);
}
} // namespace

QCoro::Task<bool> InMemoryAudioRecorder::hasPermission() {
    co_return permissionGranted;
}

QCoro::Task<> InMemoryAudioRecorder::start(QString path) {
    QPointer self = this;
    ++m_startCount;
    auto started = perform(startStep);
    co_await std::move(started);
    if (!self)
        co_return;
    m_path = path;
    m_recording = true;
}

QCoro::Task<QString> InMemoryAudioRecorder::stop() {
    QPointer self = this;
    auto stopped = perform(stopStep);
    co_await std::move(stopped);
    if (!self)
        co_return QString();
    m_recording = false;
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly))
        file.write(recordedBytes);
    co_return m_path;
}

QCoro::Task<> InMemoryAudioRecorder::cancel() {
    QPointer self = this;
    auto cancelled = perform(cancelStep);
    co_await std::move(cancelled);
    if (!self)
        co_return;
    m_recording = false;
    QFile::remove(m_path);
}

} // namespace zelk
