/*
 * Draws the recording waveform from two numbers, a level and a phase. Each setter ignores an
 * unchanged value, otherwise stores it, signals and schedules a repaint. The repaint passes the
 * stored values to a static function that uses only its arguments, so the same drawing can go to
 * another painter.
 */
#include "widgets/RecordingWaveform.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zelk {

RecordingWaveform::RecordingWaveform(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitHeight(22);
}

void RecordingWaveform::setLevel(qreal level) {
    if (qFuzzyCompare(m_level, level))
        return;
    m_level = level;
    emit levelChanged();
    update();
}

void RecordingWaveform::setPhase(qreal phase) {
    if (qFuzzyCompare(m_phase, phase))
        return;
    m_phase = phase;
    emit phaseChanged();
    update();
}

int RecordingWaveform::barCount(qreal width) {
    // 120 points give 20 bars; 30 would give 5 and is raised to 8, 300 would give 50 and is cut to
    // 26.
    return std::clamp(int(std::floor(width / 6)), 8, 26);
}

void RecordingWaveform::paintWaveform(QPainter& painter, const QSizeF& canvas, qreal level,
                                      qreal phase) {
    const qreal w = canvas.width();
    const qreal h = canvas.height();
    const qreal middle = h / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(0xFFD8D0C9), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, middle), QPointF(w, middle));
    if (level > 0.08 && w > 0) {
        painter.setPen(QPen(QColor::fromRgba(0xFFE59A58), 2.8, Qt::SolidLine, Qt::RoundCap));
        const int n = barCount(w);
        const qreal step = w / n;
        for (int i = 0; i < n; ++i) {
            // 0 in the middle, close to 1 at the ends: with 20 bars the first is 9.5 / 10 = 0.95.
            const qreal fromMiddle = std::clamp(std::abs(i - (n - 1) / 2.0) / (n / 2.0), 0.0, 1.0);
            const qreal x = step * i + step / 2;
            const qreal wave = std::sin(i * 0.74 + phase);
            // The ripple factor stays between 0.38 and 1, and the added 2 keeps low bars visible.
            // For height 22, level 0.5, the middle and a wave of 1: 22 * 0.44 * 0.5 + 2 = 6.84.
            const qreal half =
                h * 0.44 * level * (1 - 0.62 * fromMiddle) * (0.38 + 0.62 * (wave + 1) / 2) + 2;
            painter.drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
        }
    }
    painter.restore();
}

void RecordingWaveform::paint(QPainter* painter) {
    paintWaveform(*painter, size(), m_level, m_phase);
}

} // namespace zelk
