#include "widgets/DeliveryCheckIcon.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using zelk::DeliveryCheckIcon;

namespace {
constexpr int scale = 10;
constexpr int margin = 10;

// The check drawn `scale` times larger in black on white, with a margin around its canvas.
QImage render(qreal size, bool isDouble) {
    const QSizeF canvas = DeliveryCheckIcon::drawnSize(size, isDouble);
    QImage image(int(canvas.width() * scale) + 2 * margin,
                 int(canvas.height() * scale) + 2 * margin, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(margin, margin);
    painter.scale(scale, scale);
    DeliveryCheckIcon::paintCheck(painter, canvas, Qt::black, isDouble,
                                  DeliveryCheckIcon::strokeWidth(size));
    return image;
}

bool isInk(const QImage& image, qreal x, qreal y) {
    return qGray(image.pixel(int(x * scale) + margin, int(y * scale) + margin)) < 128;
}

// The leftmost and rightmost inked columns, in canvas points.
QPair<qreal, qreal> inkColumns(const QImage& image) {
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {qreal(left - margin) / scale, qreal(right + 1 - margin) / scale};
}
} // namespace

// The delivery check's geometry, and what it actually puts on the canvas.
class DeliveryCheckIconTest : public QObject {
    Q_OBJECT

private slots:
    void sizeAndStroke_data() {
        QTest::addColumn<qreal>("size");
        QTest::addColumn<bool>("isDouble");
        QTest::addColumn<QSizeF>("drawn");
        QTest::addColumn<qreal>("stroke");
        QTest::newRow("inbox single") << 13.0 << false << QSizeF(10.4, 13) << 1.69;
        QTest::newRow("bubble double") << 14.0 << true << QSizeF(16.8, 14) << 1.82;
        QTest::newRow("small clamps up") << 8.0 << false << QSizeF(6.4, 8) << 1.45;
        QTest::newRow("large clamps down") << 20.0 << true << QSizeF(24, 20) << 2.2;
    }
    void sizeAndStroke() {
        QFETCH(qreal, size);
        QFETCH(bool, isDouble);
        QFETCH(QSizeF, drawn);
        QFETCH(qreal, stroke);
        const QSizeF actual = DeliveryCheckIcon::drawnSize(size, isDouble);
        QVERIFY(qFuzzyCompare(actual.width(), drawn.width()));
        QVERIFY(qFuzzyCompare(actual.height(), drawn.height()));
        QVERIFY(qFuzzyCompare(DeliveryCheckIcon::strokeWidth(size), stroke));

        DeliveryCheckIcon icon;
        icon.setDouble(isDouble);
        icon.setSize(size);
        QVERIFY(qFuzzyCompare(icon.implicitWidth(), drawn.width()));
        QVERIFY(qFuzzyCompare(icon.implicitHeight(), drawn.height()));
    }

    void singleTickIsOneStrokeShiftedRight() {
        const QImage image = render(13, false);
        const qreal w = 10.4;
        const qreal h = 13;
        const qreal halfStroke = 1.69 / 2;
        // The corner of the tick and both of its ends are inked; the canvas corners are not.
        QVERIFY(isInk(image, 0.38 * w, 0.74 * h));
        QVERIFY(isInk(image, 0.19 * w, 0.55 * h));
        QVERIFY(isInk(image, 0.77 * w, 0.27 * h));
        QVERIFY(!isInk(image, 0.05 * w, 0.05 * h));
        QVERIFY(!isInk(image, 0.95 * w, 0.95 * h));
        const auto [left, right] = inkColumns(image);
        QVERIFY2(qAbs(left - (0.18 * w - halfStroke)) < 0.3, qPrintable(QString::number(left)));
        QVERIFY2(qAbs(right - (0.78 * w + halfStroke)) < 0.3, qPrintable(QString::number(right)));
    }

    void doubleTickHasTwoStrokesAndOverhangsTheCanvas() {
        const QImage image = render(14, true);
        const qreal w = 16.8;
        const qreal h = 14;
        const qreal halfStroke = 1.82 / 2;
        // Both corners inked, the gap between the two ticks' lower corners is not.
        QVERIFY(isInk(image, 0.26 * w, 0.74 * h));
        QVERIFY(isInk(image, 0.60 * w, 0.74 * h));
        QVERIFY(!isInk(image, 0.43 * w, 0.74 * h));
        const auto [left, right] = inkColumns(image);
        QVERIFY2(qAbs(left - (0.06 * w - halfStroke)) < 0.3, qPrintable(QString::number(left)));
        // The second tick ends on the canvas' right edge; its round cap reaches past it, and
        // the icon's painted surface takes in all of it.
        QVERIFY2(qAbs(right - (w + halfStroke)) < 0.3, qPrintable(QString::number(right)));
        DeliveryCheckIcon icon;
        icon.setDouble(true);
        icon.setSize(14);
        const QRectF surface = icon.paintedRect();
        QVERIFY(surface.left() <= left && surface.right() >= right);
        QVERIFY(surface.top() <= 0.26 * h - halfStroke &&
                surface.bottom() >= 0.74 * h + halfStroke);
    }

    void strokeWidthShowsInThePixels() {
        // A horizontal cut through the long stroke is wider for the thicker, clamped stroke.
        const auto inkedRun = [](const QImage& image, qreal y) {
            int run = 0;
            const int row = int(y * scale) + margin;
            for (int x = 0; x < image.width(); ++x)
                run += qGray(image.pixel(x, row)) < 128 ? 1 : 0;
            return run;
        };
        const QImage thin = render(8, false);
        const QImage thick = render(20, false);
        // Relative to their sizes the 2.2 stroke of size 20 is thinner than 1.45 of size 8.
        const qreal thinShare = qreal(inkedRun(thin, 0.4 * 8)) / (6.4 * scale);
        const qreal thickShare = qreal(inkedRun(thick, 0.4 * 20)) / (16 * scale);
        QVERIFY2(thinShare > thickShare * 1.4,
                 qPrintable(QStringLiteral("%1 vs %2").arg(thinShare).arg(thickShare)));
    }
};

QTEST_MAIN(DeliveryCheckIconTest)
#include "tst_deliverycheckicon.moc"
