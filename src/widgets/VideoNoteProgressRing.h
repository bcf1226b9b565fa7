#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The ring around a round video note: a tinted disc (unless `tinted` is false, for a ring drawn
// over the picture), a faint track and, from the top clockwise, an arc for the part already
// played.
class ZELKCORE_EXPORT VideoNoteProgressRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool tinted READ tinted WRITE setTinted NOTIFY tintedChanged)

public:
    explicit VideoNoteProgressRing(QQuickItem* parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool tinted() const { return m_tinted; }
    void setTinted(bool tinted);

    // Draws the ring onto a `canvas`-sized area starting at the painter's origin.
    static void paintRing(QPainter& painter, const QSizeF& canvas, qreal progress,
                          const QColor& color, bool tinted = true);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void colorChanged();
    void tintedChanged();

private:
    qreal m_progress = 0;
    QColor m_color = Qt::black;
    bool m_tinted = true;
};

} // namespace zelk
