#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The ring around a round video note: a tinted disc, a faint track and, from the top
// clockwise, an arc for the part already played.
class ZELKCORE_EXPORT VideoNoteProgressRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit VideoNoteProgressRing(QQuickItem* parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // Draws the ring onto a `canvas`-sized area starting at the painter's origin.
    static void paintRing(QPainter& painter, const QSizeF& canvas, qreal progress,
                          const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void colorChanged();

private:
    qreal m_progress = 0;
    QColor m_color = Qt::black;
};

} // namespace zelk
