/*
 * Takes its own audio stream from an input device and turns it into one peak level per timer tick.
 * start opens the stream and the timer; each tick has readLevel drain the bytes that arrived since
 * the last one, pass them through peakLevelDbfs and emit the result. stop ends both, and start
 * calls it first, so a meter has at most one stream.
 */
#include "platform/InputLevelMeter.h"

#include <QAudioSource>

#include <cmath>
#include <limits>

namespace zelk {

double peakLevelDbfs(const QAudioFormat& format, QByteArrayView samples) {
    const int sampleBytes = format.bytesPerSample();
    double peak = 0;
    if (sampleBytes > 0) {
        for (qsizetype at = 0; at + sampleBytes <= samples.size(); at += sampleBytes)
            peak =
                std::max(peak, std::abs(double(format.normalizedSampleValue(samples.data() + at))));
    }
    if (peak <= 0)
        return -std::numeric_limits<double>::infinity();
    // An amplitude of 0.5 gives about -6 dBFS; the cap keeps the result at or below 0.
    return 20 * std::log10(std::min(peak, 1.0));
}

InputLevelMeter::InputLevelMeter(QObject* parent)
    : QObject(parent) {
    connect(&m_ticker, &QTimer::timeout, this, &InputLevelMeter::readLevel);
}

InputLevelMeter::~InputLevelMeter() = default;

void InputLevelMeter::start(const QAudioDevice& device, std::chrono::milliseconds interval) {
    stop();
    m_ticker.setInterval(interval);
    // 16-bit samples keep the reading cheap; the device's own format where it refuses them.
    QAudioFormat format = device.preferredFormat();
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    m_source = std::make_unique<QAudioSource>(device, format);
    m_input = m_source->start();
    m_ticker.start();
}

void InputLevelMeter::stop() {
    m_ticker.stop();
    if (m_source)
        m_source->stop();
    m_source.reset();
    // The source owned this device, so the pointer must not outlive it.
    m_input = nullptr;
}

void InputLevelMeter::readLevel() {
    if (!m_input)
        return;
    emit levelRead(peakLevelDbfs(m_source->format(), m_input->readAll()));
}

} // namespace zelk
