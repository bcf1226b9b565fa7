#pragma once

#include "zelkcore.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArrayView>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

class QAudioSource;
class QIODevice;

namespace zelk {

// The loudest sample of `samples` in dBFS: 0 at full scale, minus infinity for silence or no
// samples. Samples are whole frames in `format`.
ZELKCORE_EXPORT double peakLevelDbfs(const QAudioFormat& format, QByteArrayView samples);

// Reads an input device alongside a recorder (which reports no levels itself) and emits the
// peak of what arrived in each interval.
class ZELKCORE_EXPORT InputLevelMeter : public QObject {
    Q_OBJECT

public:
    explicit InputLevelMeter(QObject* parent = nullptr);
    ~InputLevelMeter() override;

    void start(const QAudioDevice& device, std::chrono::milliseconds interval);
    void stop();

signals:
    void levelRead(double dbfs);

private:
    void readLevel();

    QTimer m_ticker;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_input = nullptr;
};

} // namespace zelk
