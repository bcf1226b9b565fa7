// BubbleBackground in a window: stretched from its small drawn patch, a bubble of any size
// draws what the same bubble drawn whole at that size does, corners, frame and shadow alike,
// up to the rounding of anti-aliased edges (a few levels of 255; a misplaced piece differs by
// tens), also when it showed the other side's look before, as the conversation's reused
// bubbles do.
#include "widgets/BubbleBackground.h"

#include <QPainter>
#include <QQuickWindow>
#include <QTest>

using zelk::BubbleBackground;

class BubbleBackgroundTest : public QObject {
    Q_OBJECT
private slots:
    void stretchedBubbleDrawsAsDrawnWhole_data() {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<bool>("own");
        QTest::newRow("wide, own") << QSizeF(240, 90) << true;
        QTest::newRow("wide, other") << QSizeF(240, 90) << false;
        QTest::newRow("tall") << QSizeF(60, 300) << true;
        QTest::newRow("narrower than its corners") << QSizeF(36, 120) << false;
        QTest::newRow("lower than its corners") << QSizeF(200, 30) << true;
        QTest::newRow("small") << QSizeF(24, 24) << false;
    }

    void stretchedBubbleDrawsAsDrawnWhole() {
        QFETCH(QSizeF, box);
        QFETCH(bool, own);
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(400, 400);
        BubbleBackground bubble(window.contentItem());
        bubble.setFrame(QColor(0xDE, 0x86, 0x44, 0x3D));
        bubble.setShadowColor(QColor(0, 0, 0, 0x40));
        bubble.setShadowBlur(20);
        bubble.setShadowOffset(4);
        const qreal m = bubble.margin();
        bubble.setPosition(QPointF(10, 10));
        bubble.setSize(QSizeF(box.width() + 2 * m, box.height() + 2 * m + 4));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const bool side : {!own, own}) {
            bubble.setFill(side ? QColor(0xFF, 0xE8, 0xD6) : Qt::white);
            bubble.setTailOnRight(side);
            window.grabWindow();
        }

        const QImage shown =
            window.grabWindow().copy(QRect(QPoint(10, 10), bubble.size().toSize()));
        QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QPainter(&expected).drawImage(0, 0, bubble.drawn(box, 1));
        QVERIFY2(largestDifference(shown, expected) <= 4,
                 qPrintable(QString::number(largestDifference(shown, expected))));
    }

private:
    // The largest difference of one colour channel between the two images' pixels.
    static int largestDifference(const QImage& a, const QImage& b) {
        const QImage left = a.convertToFormat(QImage::Format_ARGB32);
        const QImage right = b.convertToFormat(QImage::Format_ARGB32);
        int largest = 0;
        for (int y = 0; y < left.height(); ++y) {
            for (int x = 0; x < left.width(); ++x) {
                const QRgb p = left.pixel(x, y);
                const QRgb q = right.pixel(x, y);
                largest =
                    std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
            }
        }
        return largest;
    }
};

QTEST_MAIN(BubbleBackgroundTest)
#include "tst_bubblebackground.moc"
