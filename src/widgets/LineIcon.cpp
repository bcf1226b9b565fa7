/*
 * Draws a named icon as lines or a filled shape on a 24-unit square that is scaled to the item.
 * The free functions build the shapes as painter paths in grid units, and two static tables map
 * names to them, one for outlines and one for filled shapes. Setting a name or colour stores it,
 * signals the change and asks for a repaint. The paint step tries the filled table first and falls
 * back to the outline table, so a name found in the first is never stroked. Paths carry geometry
 * only; pen, brush, colour and scale are chosen while painting.
 */
#include "widgets/LineIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <functional>

namespace zelk {

namespace {
// Side of the square that the coordinates below are written for. It also sets the implicit size
// and the divisor in paint(), so changing it alone would shift and resize the icons without
// redrawing them.
constexpr qreal grid = 24.0;

// Joins the points with straight segments in the order given. The path stays open unless the
// caller repeats the first point at the end or closes the subpath.
QPainterPath polyline(std::initializer_list<QPointF> points) {
    // The first point is read without a check, so the list must hold at least one.
    QPainterPath path(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        path.lineTo(*it);
    return path;
}

QPainterPath search() {
    QPainterPath path;
    path.addEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
    // addPath() starts a separate subpath, so no line joins the circle to the handle. The circle's
    // edge lies near (15.1, 15.1) on the diagonal, and the round pen covers the short gap to 15.5.
    path.addPath(polyline({{15.5, 15.5}, {20.5, 20.5}}));
    return path;
}

QPainterPath close() {
    QPainterPath path = polyline({{6, 6}, {18, 18}});
    path.addPath(polyline({{18, 6}, {6, 18}}));
    return path;
}

QPainterPath bell() {
    // The braces give the path its starting point. A default path would start at (0, 0) and the
    // first lineTo() would draw from there.
    QPainterPath path({6, 17});
    path.lineTo(6, 11);
    path.cubicTo(6, 7.2, 8.6, 4.5, 12, 4.5);
    path.cubicTo(15.4, 4.5, 18, 7.2, 18, 11);
    path.lineTo(18, 17);
    path.addPath(polyline({{4, 17}, {20, 17}}));
    path.addPath(polyline({{10, 20}, {14, 20}}));
    return path;
}

// The outline ends on its first point, (4, 20), which closes it. The short second line is the
// blunt end's edge shifted by (-2, 2), so it runs parallel to that edge.
QPainterPath edit() {
    QPainterPath path =
        polyline({{4, 20}, {4.8, 16}, {15.5, 5.3}, {18.7, 8.5}, {8, 19.2}, {4, 20}});
    path.addPath(polyline({{13.5, 7.3}, {16.7, 10.5}}));
    return path;
}

QPainterPath arrowForward() {
    QPainterPath path = polyline({{4.5, 12}, {19, 12}});
    // The middle point of the head is the end of the shaft, (19, 12); move both together or the
    // tip comes apart.
    path.addPath(polyline({{13, 6}, {19, 12}, {13, 18}}));
    return path;
}

QPainterPath arrowBack() {
    QPainterPath path = polyline({{19.5, 12}, {5, 12}});
    path.addPath(polyline({{11, 6}, {5, 12}, {11, 18}}));
    return path;
}

QPainterPath home() {
    QPainterPath path = polyline({{3.5, 11}, {12, 4}, {20.5, 11}});
    // The walls start at y 9.5, just under the roof, which passes x 6 at about y 8.9. The stroke's
    // width bridges the difference.
    path.addPath(polyline({{6, 9.5}, {6, 20}, {18, 20}, {18, 9.5}}));
    path.addPath(polyline({{10, 20}, {10, 14}, {14, 14}, {14, 20}}));
    return path;
}

// One closed contour: the last curve returns to the starting point (6.5, 3.5).
QPainterPath phone() {
    QPainterPath path({6.5, 3.5});
    path.lineTo(9.5, 3.5);
    path.lineTo(11, 8);
    path.lineTo(8.8, 9.6);
    path.cubicTo(10, 12.2, 11.8, 14, 14.4, 15.2);
    path.lineTo(16, 13);
    path.lineTo(20.5, 14.5);
    path.lineTo(20.5, 17.5);
    path.cubicTo(20.5, 19.2, 19.2, 20.5, 17.5, 20.5);
    path.cubicTo(10, 20, 4, 14, 3.5, 6.5);
    path.cubicTo(3.5, 4.8, 4.8, 3.5, 6.5, 3.5);
    return path;
}

QPainterPath article() {
    QPainterPath path;
    path.addRoundedRect(QRectF(4.5, 3.5, 15, 17), 2, 2);
    path.addPath(polyline({{8, 8.5}, {16, 8.5}}));
    path.addPath(polyline({{8, 12}, {16, 12}}));
    path.addPath(polyline({{8, 15.5}, {13, 15.5}}));
    return path;
}

QPainterPath group() {
    QPainterPath path;
    path.addEllipse(QPointF(9, 8.5), 3.2, 3.2);
    path.addEllipse(QPointF(16.5, 9.5), 2.5, 2.5);
    QPainterPath body({3, 19.5});
    body.cubicTo(3, 15.8, 5.7, 14, 9, 14);
    body.cubicTo(12.3, 14, 15, 15.8, 15, 19.5);
    path.addPath(body);
    QPainterPath side({15.5, 14.2});
    side.cubicTo(18.8, 14, 21, 15.8, 21, 19);
    path.addPath(side);
    return path;
}

// A single open stroke. In each straight piece x and y change by equal amounts (6.9, 6.9, 7 and
// 5), which keeps the four pieces parallel at 45 degrees while the curves make the turns between
// them.
QPainterPath attach() {
    QPainterPath path({15.5, 7});
    path.lineTo(8.6, 13.9);
    path.cubicTo(7.6, 14.9, 7.6, 16.4, 8.6, 17.4);
    path.cubicTo(9.6, 18.4, 11.1, 18.4, 12.1, 17.4);
    path.lineTo(19, 10.5);
    path.cubicTo(21, 8.5, 21, 5.5, 19, 3.5);
    path.cubicTo(17, 1.5, 14, 1.5, 12, 3.5);
    path.lineTo(5, 10.5);
    path.cubicTo(2.2, 13.3, 2.2, 17.7, 5, 20.5);
    path.cubicTo(7.8, 23.3, 12.2, 23.3, 15, 20.5);
    path.lineTo(20, 15.5);
    return path;
}

// Also the base of brokenImage() and imageNotSupported(), so a change here shows in all three
// icons.
QPainterPath photo() {
    QPainterPath path;
    path.addRoundedRect(QRectF(3.5, 5, 17, 14), 2.5, 2.5);
    path.addEllipse(QPointF(9, 10), 1.6, 1.6);
    path.addPath(polyline({{3.8, 17.5}, {9, 13}, {12.5, 16}, {15.5, 13.2}, {20.2, 17.2}}));
    return path;
}

QPainterPath mic() {
    QPainterPath path;
    // A radius of 3 on a width of 6 rounds the ends fully into a capsule.
    path.addRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
    QPainterPath cup({5.5, 11});
    cup.cubicTo(5.5, 14.6, 8.4, 17.5, 12, 17.5);
    cup.cubicTo(15.6, 17.5, 18.5, 14.6, 18.5, 11);
    path.addPath(cup);
    path.addPath(polyline({{12, 17.5}, {12, 21}}));
    path.addPath(polyline({{9, 21}, {15, 21}}));
    return path;
}

// Listed with the outlines, so this square is stroked and stays hollow, unlike play() and pause().
QPainterPath stop() {
    QPainterPath path;
    path.addRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
    return path;
}

QPainterPath videocam() {
    QPainterPath path;
    path.addRoundedRect(QRectF(3, 6.5, 12.5, 11), 2.2, 2.2);
    // Starts and ends at x 15.5, the right edge of the body (3 + 12.5), which serves as the fourth
    // side.
    path.addPath(polyline({{15.5, 10.5}, {21, 7.5}, {21, 16.5}, {15.5, 13.5}}));
    return path;
}

QPainterPath send() {
    QPainterPath path = polyline({{4, 4.5}, {20.5, 12}, {4, 19.5}, {6.5, 12}, {4, 4.5}});
    // The fold starts at (6.5, 12), the notch in the outline above.
    path.addPath(polyline({{6.5, 12}, {12.5, 12}}));
    return path;
}

// A circular arrow: three quarters of a circle with the head at its open end.
QPainterPath refresh() {
    QPainterPath path;
    // Moves to the arc's start first; arcTo() alone would draw a line to it from the current
    // point. Angles run counter-clockwise from three o'clock, so the arc goes from 60 to 350
    // degrees and leaves a 70-degree gap.
    path.arcMoveTo(QRectF(5, 5, 14, 14), 60);
    path.arcTo(QRectF(5, 5, 14, 14), 60, 290);
    path.addPath(polyline({{15.2, 3.8}, {15.8, 7.2}, {19.2, 6.4}}));
    return path;
}

QPainterPath check() {
    return polyline({{5, 12.5}, {10, 17.5}, {19, 7}});
}

QPainterPath emoji() {
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), 8.5, 8.5);
    // The radius is less than half the pen width of 1.9, so the stroke covers the middle and the
    // eye shows as a solid dot of radius 0.4 + 0.95 = 1.35.
    path.addEllipse(QPointF(9.2, 10), 0.4, 0.4);
    path.addEllipse(QPointF(14.8, 10), 0.4, 0.4);
    QPainterPath smile({8.3, 14});
    smile.cubicTo(9.5, 16.3, 14.5, 16.3, 15.7, 14);
    path.addPath(smile);
    return path;
}

QPainterPath more() {
    QPainterPath path;
    // The same effect as the eyes in emoji(): a radius of 0.9 is under half the pen width, so the
    // rings show as solid dots.
    for (const qreal y : {5.5, 12.0, 18.5})
        path.addEllipse(QPointF(12, y), 0.9, 0.9);
    return path;
}

QPainterPath file() {
    QPainterPath path = polyline({{13.5, 3.5},
                                  {6.5, 3.5},
                                  {5.5, 4.5},
                                  {5.5, 19.5},
                                  {6.5, 20.5},
                                  {17.5, 20.5},
                                  {18.5, 19.5},
                                  {18.5, 8.5},
                                  {13.5, 3.5}});
    path.addPath(polyline({{13.5, 3.5}, {13.5, 8.5}, {18.5, 8.5}}));
    return path;
}

QPainterPath reply() {
    QPainterPath path = polyline({{10, 5.5}, {4, 11.5}, {10, 17.5}});
    QPainterPath tail({4.5, 11.5});
    tail.lineTo(13, 11.5);
    tail.cubicTo(17.5, 11.5, 20.5, 14.5, 20.5, 19);
    path.addPath(tail);
    return path;
}

// The mirror image of reply(), with each x replaced by 24 - x: the tip at 4 becomes 20.
QPainterPath forward() {
    QPainterPath path = polyline({{14, 5.5}, {20, 11.5}, {14, 17.5}});
    QPainterPath tail({19.5, 11.5});
    tail.lineTo(11, 11.5);
    tail.cubicTo(6.5, 11.5, 3.5, 14.5, 3.5, 19);
    path.addPath(tail);
    return path;
}

QPainterPath copy() {
    QPainterPath path;
    path.addRoundedRect(QRectF(8.5, 8.5, 11.5, 12), 2, 2);
    // The rear sheet stops where it meets the front one, at its top and left edges. Outlines are
    // not filled, so the front sheet would not hide lines drawn behind it.
    path.addPath(polyline({{15.5, 8.5},
                           {15.5, 5.5},
                           {14.5, 4.5},
                           {5, 4.5},
                           {4, 5.5},
                           {4, 15.5},
                           {5, 16.5},
                           {8.5, 16.5}}));
    return path;
}

QPainterPath trash() {
    QPainterPath path = polyline({{4, 6.5}, {20, 6.5}});
    path.addPath(polyline({{9, 6.5}, {9, 4}, {15, 4}, {15, 6.5}}));
    path.addPath(polyline({{6, 6.5}, {7, 20}, {17, 20}, {18, 6.5}}));
    path.addPath(polyline({{10, 10.5}, {10, 16}}));
    path.addPath(polyline({{14, 10.5}, {14, 16}}));
    return path;
}

QPainterPath chatBubble() {
    QPainterPath path({7, 4.5});
    path.lineTo(17, 4.5);
    path.cubicTo(19, 4.5, 20.5, 6, 20.5, 8);
    path.lineTo(20.5, 13.5);
    path.cubicTo(20.5, 15.5, 19, 17, 17, 17);
    path.lineTo(10.5, 17);
    path.lineTo(6, 20.5);
    path.lineTo(6, 16.8);
    path.cubicTo(4.5, 16.3, 3.5, 15, 3.5, 13.5);
    path.lineTo(3.5, 8);
    path.cubicTo(3.5, 6, 5, 4.5, 7, 4.5);
    return path;
}

QPainterPath plus() {
    QPainterPath path = polyline({{12, 5}, {12, 19}});
    path.addPath(polyline({{5, 12}, {19, 12}}));
    return path;
}

QPainterPath removeCircle() {
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), 8.5, 8.5);
    path.addPath(polyline({{8, 12}, {16, 12}}));
    return path;
}

QPainterPath person() {
    QPainterPath path;
    path.addEllipse(QPointF(12, 8), 3.8, 3.8);
    QPainterPath body({4.5, 20});
    body.cubicTo(4.5, 15.8, 7.8, 13.8, 12, 13.8);
    body.cubicTo(16.2, 13.8, 19.5, 15.8, 19.5, 20);
    path.addPath(body);
    return path;
}

// Two chain links, slanted.
QPainterPath link() {
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 9, 12, 6), 3, 3);
    path.addRoundedRect(QRectF(10, 9, 12, 6), 3, 3);
    QTransform slant;
    // The calls act on a point in reverse order: the centre moves to the origin, the shape turns,
    // then it moves back. With y pointing down, -45 degrees lifts the right end, so (22, 12)
    // becomes about (19.1, 4.9).
    slant.translate(12, 12);
    slant.rotate(-45);
    slant.translate(-12, -12);
    return slant.map(path);
}

QPainterPath camera() {
    QPainterPath path = polyline({{3.5, 8},
                                  {7.5, 8},
                                  {9, 5.5},
                                  {15, 5.5},
                                  {16.5, 8},
                                  {20.5, 8},
                                  {20.5, 19},
                                  {3.5, 19},
                                  {3.5, 8}});
    path.addEllipse(QPointF(12, 13), 3.5, 3.5);
    return path;
}

// Two corner brackets crossing, the usual sign of cropping.
QPainterPath crop() {
    QPainterPath path = polyline({{7, 3}, {7, 17}, {21, 17}});
    // The first bracket with x and y swapped, which keeps the two symmetric about the diagonal.
    path.addPath(polyline({{3, 7}, {17, 7}, {17, 21}}));
    return path;
}

// Four corners around a dot: centring.
QPainterPath focus() {
    QPainterPath path = polyline({{4, 9}, {4, 4}, {9, 4}});
    path.addPath(polyline({{15, 4}, {20, 4}, {20, 9}}));
    path.addPath(polyline({{20, 15}, {20, 20}, {15, 20}}));
    path.addPath(polyline({{9, 20}, {4, 20}, {4, 15}}));
    path.addEllipse(QPointF(12, 12), 2.5, 2.5);
    return path;
}
// The picture sign crossed out: a picture that could not be decoded.
QPainterPath brokenImage() {
    QPainterPath path = photo();
    path.addPath(polyline({{4, 20}, {20, 4}}));
    return path;
}

// The picture sign in a circle: nothing that can be shown as a picture.
QPainterPath imageNotSupported() {
    QPainterPath path = photo();
    // The frame's rounded corners reach 10 units from the centre (7.5 to the corner's own centre
    // plus its radius of 2.5), so they fit inside this circle.
    path.addEllipse(QPointF(12, 12), 10.5, 10.5);
    return path;
}

QPainterPath error() {
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), 9, 9);
    path.addPath(polyline({{12, 7}, {12, 13}}));
    // A segment 0.1 long that the round caps turn into a dot.
    path.addPath(polyline({{12, 16.5}, {12, 16.6}}));
    return path;
}

// A sound wave of six bars.
QPainterPath audio() {
    constexpr qreal heights[] = {4, 10, 16, 8, 12, 6};
    QPainterPath path;
    // The bound must match the number of heights. Bars stand 3 units apart from x 4.5 to 19.5 and
    // are centred on y 12, so the one of height 16 runs from 4 to 20.
    for (int i = 0; i < 6; ++i) {
        const qreal x = 4.5 + i * 3;
        path.addPath(polyline({{x, 12 - heights[i] / 2}, {x, 12 + heights[i] / 2}}));
    }
    return path;
}

QPainterPath openInNew() {
    QPainterPath path = polyline({{11, 5}, {5, 5}, {5, 19}, {19, 19}, {19, 13}});
    path.addPath(polyline({{12, 12}, {20, 4}}));
    path.addPath(polyline({{14, 4}, {20, 4}, {20, 10}}));
    return path;
}

QPainterPath download() {
    QPainterPath path = polyline({{12, 4}, {12, 15}});
    path.addPath(polyline({{7, 10}, {12, 15}, {17, 10}}));
    path.addPath(polyline({{5, 20}, {19, 20}}));
    return path;
}

// Filled shapes.
QPainterPath play() {
    QPainterPath path = polyline({{8, 5}, {19, 12}, {8, 19}});
    path.closeSubpath();
    return path;
}

QPainterPath pause() {
    QPainterPath path;
    path.addRoundedRect(QRectF(6, 5, 4, 14), 1, 1);
    path.addRoundedRect(QRectF(14, 5, 4, 14), 1, 1);
    return path;
}

QPainterPath location() {
    QPainterPath path({12, 21});
    path.cubicTo(7.5, 16, 5.5, 12.5, 5.5, 9.5);
    path.cubicTo(5.5, 5.9, 8.4, 3, 12, 3);
    path.cubicTo(15.6, 3, 18.5, 5.9, 18.5, 9.5);
    path.cubicTo(18.5, 12.5, 16.5, 16, 12, 21);
    // The pin is stroked, not filled, so this circle shows as a ring inside it.
    path.addEllipse(QPointF(12, 9.5), 2.5, 2.5);
    return path;
}

QPainterPath calendar() {
    QPainterPath path;
    path.addRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
    path.addPath(polyline({{4, 10}, {20, 10}}));
    path.addPath(polyline({{8.5, 3.5}, {8.5, 7}}));
    path.addPath(polyline({{15.5, 3.5}, {15.5, 7}}));
    return path;
}

QPainterPath logout() {
    QPainterPath path = polyline({{10, 4}, {5, 4}, {5, 20}, {10, 20}});
    path.addPath(polyline({{10, 12}, {20, 12}}));
    path.addPath(polyline({{16, 8}, {20, 12}, {16, 16}}));
    return path;
}

// The horizontal bar is drawn in both cases and reads as a minus; `adding` crosses it at its
// middle, (19.5, 10), to make a plus.
QPainterPath personWith(bool adding) {
    QPainterPath path;
    path.addEllipse(QPointF(10, 8), 3.5, 3.5);
    QPainterPath body({3.5, 20});
    body.cubicTo(3.5, 16, 6.5, 14, 10, 14);
    body.cubicTo(13.5, 14, 16.5, 16, 16.5, 20);
    path.addPath(body);
    path.addPath(polyline({{17, 10}, {22, 10}}));
    if (adding)
        path.addPath(polyline({{19.5, 7.5}, {19.5, 12.5}}));
    return path;
}

// The name table stores functions without arguments, so this wrapper and the next one fix the
// flag.
QPainterPath personAdd() {
    return personWith(true);
}

QPainterPath personRemove() {
    return personWith(false);
}

QPainterPath cloudOff() {
    QPainterPath path({7, 18.5});
    path.cubicTo(4.5, 18.5, 3, 16.8, 3, 14.8);
    path.cubicTo(3, 12.8, 4.6, 11.2, 6.6, 11.2);
    path.cubicTo(7, 8, 9.4, 5.5, 12.5, 5.5);
    path.cubicTo(15.8, 5.5, 18.2, 8, 18.4, 11);
    path.cubicTo(20.2, 11.3, 21.5, 12.8, 21.5, 14.7);
    path.cubicTo(21.5, 16.8, 19.8, 18.5, 17.7, 18.5);
    path.lineTo(7, 18.5);
    path.addPath(polyline({{3.5, 3.5}, {20.5, 20.5}}));
    return path;
}

QPainterPath chevronRight() {
    return polyline({{9.5, 6}, {15.5, 12}, {9.5, 18}});
}

// Serves both tables, stroked as "heart" and filled as "heartFilled". The contour begins and ends
// at (12, 20) and is symmetric about x 12.
QPainterPath heart() {
    QPainterPath path({12, 20});
    path.cubicTo(6, 15.5, 3, 12.5, 3, 8.8);
    path.cubicTo(3, 6, 5.2, 4, 7.8, 4);
    path.cubicTo(9.6, 4, 11.1, 5, 12, 6.5);
    path.cubicTo(12.9, 5, 14.4, 4, 16.2, 4);
    path.cubicTo(18.8, 4, 21, 6, 21, 8.8);
    path.cubicTo(21, 12.5, 18, 15.5, 12, 20);
    return path;
}

QPainterPath addReaction() {
    QPainterPath path;
    // The face sits low and to the left to leave room for the plus. The nearest ends of the plus
    // are about 10.4 units from this centre, which clears the radius of 8 and the width of the
    // stroke.
    path.addEllipse(QPointF(11, 13), 8, 8);
    path.addPath(polyline({{7.5, 15}, {11, 17}, {14.5, 15}}));
    path.addEllipse(QPointF(8.5, 11), 0.6, 0.6);
    path.addEllipse(QPointF(13.5, 11), 0.6, 0.6);
    path.addPath(polyline({{19.5, 2}, {19.5, 7}}));
    path.addPath(polyline({{17, 4.5}, {22, 4.5}}));
    return path;
}
} // namespace

LineIcon::LineIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // An item given no size is 24 by 24, where one grid unit equals one item unit.
    setImplicitSize(grid, grid);
}

// Accepts any string; an unknown name is stored and simply paints nothing. The early return spares
// bindings a signal and the item a repaint when nothing changes.
void LineIcon::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
    update();
}

void LineIcon::setColor(const QColor& color) {
    if (m_color == color)
        return;
    // Stored before the signal, so that handlers reading the property see the new colour.
    m_color = color;
    emit colorChanged();
    update();
}

QPainterPath LineIcon::outline(const QString& name) {
    // The table is built once, on the first call, but it holds functions: the path itself is built
    // anew at each lookup.
    static const QHash<QString, std::function<QPainterPath()>> outlines = {
        {QStringLiteral("search"), search},
        {QStringLiteral("close"), close},
        {QStringLiteral("bell"), bell},
        {QStringLiteral("edit"), edit},
        {QStringLiteral("arrowForward"), arrowForward},
        {QStringLiteral("arrowBack"), arrowBack},
        {QStringLiteral("home"), home},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("article"), article},
        {QStringLiteral("group"), group},
        {QStringLiteral("attach"), attach},
        {QStringLiteral("photo"), photo},
        {QStringLiteral("mic"), mic},
        {QStringLiteral("stop"), stop},
        {QStringLiteral("videocam"), videocam},
        {QStringLiteral("send"), send},
        {QStringLiteral("check"), check},
        {QStringLiteral("refresh"), refresh},
        {QStringLiteral("emoji"), emoji},
        {QStringLiteral("more"), more},
        {QStringLiteral("file"), file},
        {QStringLiteral("reply"), reply},
        {QStringLiteral("forward"), forward},
        {QStringLiteral("copy"), copy},
        {QStringLiteral("trash"), trash},
        {QStringLiteral("chatBubble"), chatBubble},
        {QStringLiteral("plus"), plus},
        {QStringLiteral("removeCircle"), removeCircle},
        {QStringLiteral("person"), person},
        {QStringLiteral("link"), link},
        {QStringLiteral("camera"), camera},
        {QStringLiteral("crop"), crop},
        {QStringLiteral("focus"), focus},
        {QStringLiteral("brokenImage"), brokenImage},
        {QStringLiteral("imageNotSupported"), imageNotSupported},
        {QStringLiteral("error"), error},
        {QStringLiteral("audio"), audio},
        {QStringLiteral("openInNew"), openInNew},
        {QStringLiteral("download"), download},
        {QStringLiteral("location"), location},
        {QStringLiteral("calendar"), calendar},
        {QStringLiteral("logout"), logout},
        {QStringLiteral("personAdd"), personAdd},
        {QStringLiteral("personRemove"), personRemove},
        {QStringLiteral("cloudOff"), cloudOff},
        {QStringLiteral("chevronRight"), chevronRight},
        {QStringLiteral("heart"), heart},
        {QStringLiteral("addReaction"), addReaction},
    };
    const auto found = outlines.constFind(name);
    return found == outlines.cend() ? QPainterPath() : (*found)();
}

// paint() asks here first, so a name added to this table is filled even if outline() knows it too.
// An empty result means the name is not a filled one.
QPainterPath LineIcon::solid(const QString& name) {
    static const QHash<QString, std::function<QPainterPath()>> solids = {
        {QStringLiteral("play"), play},
        {QStringLiteral("pause"), pause},
        {QStringLiteral("heartFilled"), heart},
    };
    const auto found = solids.constFind(name);
    return found == solids.cend() ? QPainterPath() : (*found)();
}

void LineIcon::paint(QPainter* painter) {
    // The shorter side decides, so the icon keeps its proportions. An item of 48 by 30 gives a
    // scale of 1.25 and a drawing 30 units square.
    const qreal scale = qMin(width(), height()) / grid;
    if (scale <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // Centres the square in the item: for 48 by 30 it moves 9 to the right and 0 down. It must
    // precede scale(), which would otherwise multiply the offset as well.
    painter->translate((width() - grid * scale) / 2, (height() - grid * scale) / 2);
    painter->scale(scale, scale);
    if (const QPainterPath filled = solid(m_name); !filled.isEmpty()) {
        // Without a pen the shape keeps its exact size; a stroke would widen it by half the pen's
        // width.
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_color);
        painter->drawPath(filled);
        return;
    }
    // The width is in grid units and grows with the icon: at a scale of 1.25 the line is 2.375
    // wide. Several shapes rely on the round caps and this width to form dots and to cover small
    // gaps.
    painter->setPen(QPen(m_color, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Keeps closed contours hollow.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outline(m_name));
}

} // namespace zelk
