#pragma once

#include "zelkcore.h"

#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The live waveform while a voice message is recorded: a base line and, above silence, bars
// that are tallest in the middle and ripple as `phase` advances.
class ZELKCORE_EXPORT RecordingWaveform : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY phaseChanged)

public:
    explicit RecordingWaveform(QQuickItem* parent = nullptr);

    qreal level() const { return m_level; }
    void setLevel(qreal level);
    qreal phase() const { return m_phase; }
    void setPhase(qreal phase);

    // How many bars a waveform `width` points wide has: one per 6 points, 8 to 26.
    static int barCount(qreal width);
    static void paintWaveform(QPainter& painter, const QSizeF& canvas, qreal level, qreal phase);

    void paint(QPainter* painter) override;

signals:
    void levelChanged();
    void phaseChanged();

private:
    qreal m_level = 0;
    qreal m_phase = 0;
};

} // namespace zelk
