/*
 * Paints one icon from a fixed set, chosen by name. The setters skip unchanged values, otherwise
 * they store the value, notify QML and schedule a repaint. paint() scales the painter to a 24-unit
 * grid, sets a common outline pen without a fill, and then runs the one branch whose name matches.
 * A new icon therefore needs only another branch that uses the same grid.
 */
#include "widgets/attachments/AttachmentIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// Draws with the pen and brush already on the painter, so it must run after paint() has set the
// outline and cleared the fill. Three icons share it, two of them adding a stroke or a circle on
// top.
void drawPicture(QPainter& p) {
    p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
    QPainterPath hills;
    hills.moveTo(3, 17);
    hills.lineTo(9, 11);
    hills.lineTo(13, 15);
    hills.lineTo(16, 12);
    hills.lineTo(21, 17);
    p.drawPath(hills);
    p.drawEllipse(QPointF(15.5, 8.5), 1.5, 1.5);
}

} // namespace

AttachmentIcon::AttachmentIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void AttachmentIcon::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
    update();
}

void AttachmentIcon::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void AttachmentIcon::paint(QPainter* painter) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    // The two axes scale separately, so an item that is not square stretches its icon. The pen
    // scales as well: at 48 by 48 the 2-unit stroke becomes 4 wide.
    p.scale(width() / 24.0, height() / 24.0);
    QPen pen(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (m_name == "play"_L1) {
        // Solid shapes drop the outline pen, which would otherwise make them 1 unit larger on each
        // side.
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawPolygon(QPolygonF({{8, 5}, {19, 12}, {8, 19}}));
    } else if (m_name == "pause"_L1) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(6, 5, 4, 14), 1, 1);
        p.drawRoundedRect(QRectF(14, 5, 4, 14), 1, 1);
    } else if (m_name == "error"_L1) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        // The round cap turns this single point into a dot as wide as the pen.
        p.drawPoint(QPointF(12, 16.5));
    } else if (m_name == "brokenImage"_L1) {
        drawPicture(p);
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
    } else if (m_name == "imageNotSupported"_L1) {
        drawPicture(p);
        // With half the pen width added, the circle reaches 11.5 units from the centre and still
        // fits the grid.
        p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    } else if (m_name == "image"_L1) {
        drawPicture(p);
    } else if (m_name == "video"_L1) {
        p.drawRoundedRect(QRectF(2, 6, 14, 12), 2, 2);
        p.drawPolygon(QPolygonF({{16, 10}, {22, 7}, {22, 17}, {16, 14}}));
    } else if (m_name == "audio"_L1) {
        const double heights[] = {4, 10, 16, 8, 12, 6};
        for (int i = 0; i < 6; ++i) {
            // Six bars stand 3 units apart from x = 4.5 to 19.5, centred on y = 12; the tallest,
            // 16 units, runs from 4 to 20.
            const double x = 4.5 + i * 3;
            p.drawLine(QPointF(x, 12 - heights[i] / 2), QPointF(x, 12 + heights[i] / 2));
        }
    } else if (m_name == "file"_L1) {
        p.drawPolygon(QPolygonF({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}));
        p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
    } else if (m_name == "openInNew"_L1) {
        p.drawPolyline(QPolygonF({{11, 5}, {5, 5}, {5, 19}, {19, 19}, {19, 13}}));
        p.drawLine(QPointF(12, 12), QPointF(20, 4));
        p.drawPolyline(QPolygonF({{14, 4}, {20, 4}, {20, 10}}));
    } else if (m_name == "download"_L1) {
        p.drawLine(QPointF(12, 4), QPointF(12, 15));
        p.drawPolyline(QPolygonF({{7, 10}, {12, 15}, {17, 10}}));
        p.drawLine(QPointF(5, 20), QPointF(19, 20));
    } else if (m_name == "close"_L1) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    }
}

} // namespace zelk
