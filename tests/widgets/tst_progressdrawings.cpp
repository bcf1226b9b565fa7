#include "widgets/RecordingWaveform.h"
#include "widgets/VideoNoteProgressRing.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using zelk::RecordingWaveform;
using zelk::VideoNoteProgressRing;

namespace {
QImage ring(qreal progress) {
    QImage image(220, 220, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    VideoNoteProgressRing::paintRing(painter, image.size(), progress, Qt::red);
    return image;
}

QImage waveform(qreal width, qreal level) {
    QImage image(int(width), 22, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    RecordingWaveform::paintWaveform(painter, image.size(), level, 0);
    return image;
}

// Fully played ring pixels are pure red; the faint track and the disc are pale.
bool isStrongRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// Columns of the row above the base line that hold a bar (bar colour FFE59A58).
int barsAbove(const QImage& image, int row) {
    int bars = 0;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, row);
        const bool bar = qRed(pixel) > 200 && qBlue(pixel) < 160;
        bars += bar && !inBar ? 1 : 0;
        inBar = bar;
    }
    return bars;
}
} // namespace

// The video-note ring and the recording waveform, drawn into images.
class ProgressDrawingsTest : public QObject {
    Q_OBJECT

private slots:
    void ringShowsPlayedShare() {
        // Points on the ring (radius 106 around 110,110): top, right, bottom, left.
        const QList<QPoint> ringPoints = {{110, 4}, {216, 110}, {110, 216}, {4, 110}};
        const QImage empty = ring(0);
        for (const QPoint& point : ringPoints)
            QVERIFY(!isStrongRed(empty.pixel(point)));
        // The disc is tinted, not left white.
        QVERIFY(empty.pixel(110, 110) != qRgb(255, 255, 255));

        const QImage full = ring(1);
        for (const QPoint& point : ringPoints)
            QVERIFY(isStrongRed(full.pixel(point)));

        // A quarter runs clockwise from the top: the right point is reached, the left is not.
        const QImage quarter = ring(0.3);
        QVERIFY(isStrongRed(quarter.pixel(216, 110)));
        QVERIFY(!isStrongRed(quarter.pixel(4, 110)));
        QVERIFY(!isStrongRed(quarter.pixel(110, 216)));
    }

    void barCount_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("bars");
        QTest::newRow("30") << 30.0 << 8;
        QTest::newRow("100") << 100.0 << 16;
        QTest::newRow("300") << 300.0 << 26;
    }
    void barCount() {
        QFETCH(qreal, width);
        QFETCH(int, bars);
        QCOMPARE(RecordingWaveform::barCount(width), bars);
        // Two points above the base line every bar shows, each at least 4 points tall.
        QCOMPARE(barsAbove(waveform(width, 0.5), 9), bars);
    }

    void silenceShowsOnlyTheBaseLine() {
        QCOMPARE(barsAbove(waveform(100, 0.08), 9), 0);
        QCOMPARE(barsAbove(waveform(100, 0.09), 9), 16);
        // The base line itself is drawn.
        QVERIFY(waveform(100, 0).pixel(50, 11) != qRgb(255, 255, 255));
    }
};

QTEST_MAIN(ProgressDrawingsTest)
#include "tst_progressdrawings.moc"
