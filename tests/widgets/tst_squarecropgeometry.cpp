/*
 * Checks the square cropper's geometry functions with plain numbers, without decoding a picture or
 * opening a window. coverScale turns picture pixels into the size shown at zoom 1, fitCenter,
 * clampedView and zoomedView place that shown size in the frame, and frameRectInPicture and
 * squareRectInside lead back to picture pixels. An offset is where the picture's top-left corner
 * lies in frame units, so it is negative when the picture sticks out to the left or above.
 */
#include "widgets/cropper/SquareCropGeometry.h"

#include <QTest>

using namespace zelk;

// The data tables carry values through the meta-type system, so the struct is declared to it
// before it serves as a column type.
Q_DECLARE_METATYPE(SquareCropView)

// The cropper's geometry: the initial placement, the limits of zoom and drag, and the square
// that is finally cut out of the picture.
class SquareCropGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void fitCentersTheCoveringPicture_data() {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<qreal>("side");
        QTest::addColumn<qreal>("k");
        QTest::addColumn<QPointF>("offset");
        // The larger of 300 / 1000 and 300 / 500 is taken, 0.6, so the short side fills the frame.
        // The picture is then 600 wide, and (300 - 600) / 2 puts its left edge at -150.
        QTest::newRow("wide") << QSizeF(1000, 500) << 300.0 << 0.6 << QPointF(-150, 0);
        QTest::newRow("tall") << QSizeF(500, 1000) << 300.0 << 0.6 << QPointF(0, -150);
        QTest::newRow("square") << QSizeF(800, 800) << 400.0 << 0.5 << QPointF(0, 0);
        QTest::newRow("small picture grows") << QSizeF(100, 50) << 300.0 << 6.0 << QPointF(-150, 0);
        // An empty picture gets scale 0 rather than a division by zero, and its shown size of
        // nothing is centred on the frame's middle, 150.
        QTest::newRow("empty picture") << QSizeF(0, 0) << 300.0 << 0.0 << QPointF(150, 150);
    }
    void fitCentersTheCoveringPicture() {
        QFETCH(QSizeF, picture);
        QFETCH(qreal, side);
        QFETCH(qreal, k);
        QFETCH(QPointF, offset);
        QCOMPARE(coverScale(picture, side), k);
        const SquareCropView view = fitCenter(picture * k, side);
        QCOMPARE(view.zoom, 1.0);
        QCOMPARE(view.offset, offset);
    }

    // A 1000 × 500 picture in a 300-unit frame (shown 600 × 300).
    void zoomAndDragStayWithinTheirLimits_data() {
        QTest::addColumn<SquareCropView>("view");
        QTest::addColumn<SquareCropView>("clamped");
        QTest::newRow("inside the limits")
            << SquareCropView{2, {-300, -100}} << SquareCropView{2, {-300, -100}};
        QTest::newRow("zoom above 6x") << SquareCropView{9, {0, 0}} << SquareCropView{6, {0, 0}};
        QTest::newRow("zoom below 1x")
            << SquareCropView{0.5, {-150, 0}} << SquareCropView{1, {-150, 0}};
        QTest::newRow("dragged far right and down")
            << SquareCropView{1, {5000, 5000}} << SquareCropView{1, {1000, 1000}};
        // The right edge (600 wide) may come to 1000 left of the frame's right edge.
        QTest::newRow("dragged far left and up")
            << SquareCropView{1, {-5000, -5000}} << SquareCropView{1, {-1300, -1000}};
    }
    void zoomAndDragStayWithinTheirLimits() {
        QFETCH(SquareCropView, view);
        QFETCH(SquareCropView, clamped);
        // The size passed in is the one at zoom 1. The upper vertical limit in the last row
        // follows from it: 300 - 1000 - 300 = -1000.
        QCOMPARE(clampedView(view, {600, 300}, 300), clamped);
    }

    void zoomKeepsTheAnchorStill() {
        // The start offset is (-150, 0), which puts shown point (300, 150) under the anchor. At 2x
        // that point lies (600, 300) from the picture's corner.
        const SquareCropView start = fitCenter({600, 300}, 300);
        const SquareCropView twice = zoomedView(start, 2, {150, 150}, {600, 300}, 300);
        QCOMPARE(twice.zoom, 2.0);
        // The frame's centre showed picture point (300, 150) and still does.
        QCOMPARE(twice.offset, QPointF(150 - 600, 150 - 300));
        QCOMPARE(zoomedView(twice, 10, {0, 0}, {600, 300}, 300).zoom, 6.0);
        QCOMPARE(zoomedView(twice, 0.01, {0, 0}, {600, 300}, 300).zoom, 1.0);
    }

    void frameMapsToPicturePixels_data() {
        QTest::addColumn<SquareCropView>("view");
        QTest::addColumn<QRectF>("framed");
        QTest::addColumn<QRectF>("square");
        QTest::newRow("at once: the middle square")
            << SquareCropView{1, {-150, 0}} << QRectF(250, 0, 500, 500) << QRectF(250, 0, 500, 500);
        // One picture pixel takes 0.6 × 2 = 1.2 frame units: 450 / 1.2 = 375, 150 / 1.2 = 125 and
        // 300 / 1.2 = 250.
        QTest::newRow("2x around the centre")
            << SquareCropView{2, {-450, -150}} << QRectF(375, 125, 250, 250)
            << QRectF(375, 125, 250, 250);
        // The frame shows 200 units of nothing left of the picture: the square moves back.
        QTest::newRow("beyond the left edge")
            << SquareCropView{1, {200, 0}} << QRectF(0, 0, 1000.0 / 6, 500)
            << QRectF(0, 250 - 500.0 / 6, 1000.0 / 6, 1000.0 / 6);
    }
    void frameMapsToPicturePixels() {
        QFETCH(SquareCropView, view);
        QFETCH(QRectF, framed);
        QFETCH(QRectF, square);
        // The mapped rectangle is cut to the picture and need not be square. In the last row 100
        // of the 300 frame units lie over the picture, 100 / 0.6 = 1000 / 6 pixels, and a square
        // of that side is centred on y = 250.
        const QRectF mapped = frameRectInPicture(view, 300, {1000, 500});
        QCOMPARE(mapped, framed);
        QCOMPARE(squareRectInside(mapped, {1000, 500}), square);
    }

    void squareInsideThePicture_data() {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QRectF>("square");
        QTest::newRow("already square") << QRectF(100, 100, 200, 200) << QRectF(100, 100, 200, 200);
        QTest::newRow("wide keeps its centre")
            << QRectF(100, 100, 400, 200) << QRectF(200, 100, 200, 200);
        // 900 + 300 passes the edge at 1000, so the square slides left to 700 and keeps its side.
        QTest::newRow("past the right edge")
            << QRectF(900, 0, 300, 300) << QRectF(700, 0, 300, 300);
        QTest::newRow("past the top") << QRectF(10, -50, 100, 100) << QRectF(10, 0, 100, 100);
        QTest::newRow("empty becomes one pixel") << QRectF(0, 0, 0, 0) << QRectF(0, 0, 1, 1);
        // The side is not reduced to the picture's: only the corner is brought to (0, 0).
        QTest::newRow("larger than the picture")
            << QRectF(-100, -100, 2000, 2000) << QRectF(0, 0, 2000, 2000);
    }
    void squareInsideThePicture() {
        QFETCH(QRectF, rect);
        QFETCH(QRectF, square);
        QCOMPARE(zelk::squareRectInside(rect, {1000, 500}), square);
    }
};

QTEST_APPLESS_MAIN(SquareCropGeometryTest)
#include "tst_squarecropgeometry.moc"
