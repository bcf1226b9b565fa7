/*
 * Runs the cropper controller and the bounded decoder on pictures built in memory. Bytes go in
 * through decodeInto, which waits for the decoding to finish; zooming and panning then move the
 * view, and cropNow waits for the signal that carries the PNG. Each pixel of the main test picture
 * encodes its own position, so the colours at the corners of the output tell which part was cut
 * out. The controller answers through the event loop, so the tests wait with a time limit instead
 * of reading results at once.
 */
#include "widgets/cropper/SquareImageCropperController.h"
#include "widgets/cropper/SquarePictureCodec.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

using namespace zelk;

namespace {

// A picture whose pixel colour tells where it is: red = x / 4, green = y / 2 (1000 × 500).
QRgb coordinateColour(int x, int y) {
    // The divisors keep both channels within a byte: 999 / 4 and 499 / 2 both give 249.
    return qRgb(x / 4, y / 2, 0);
}

// PNG, the default, is lossless, which the position colours rely on; a lossy format suits only
// checks that allow for a small colour error.
QByteArray encoded(const QImage& image, const char* format = "png") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray coordinatePicture() {
    QImage image(1000, 500, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, coordinateColour(x, y));
    }
    return encoded(image);
}

// A PNG chunk is length, type, data and checksum. The length counts the data alone, while the CRC
// runs over type and data, so the second crc32 call continues from the first one's result.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.constData()), uInt(type.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    QByteArray checksum(4, '\0');
    qToBigEndian(quint32(crc), checksum.data());
    return length + type + data + checksum;
}

// A grey RGB PNG of `side` × `side` pixels, compressed row by row so that the test never
// holds the picture unpacked.
QByteArray hugeGreyPng(int side) {
    // Width and height fill the first eight bytes in big-endian order. The last three bytes stay
    // 0: standard compression, standard filtering and no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(side), header.data());
    qToBigEndian(quint32(side), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    // Each PNG row starts with a filter byte, followed here by three bytes per pixel: 30 001 bytes
    // for a side of 10 000.
    QByteArray row(1 + 3 * side, char(0x80));
    row[0] = 0; // no filter
    z_stream stream{};
    // 15 window bits give the zlib wrapper that PNG requires; Z_RLE is quick and packs well where
    // the same byte repeats.
    deflateInit2(&stream, 1, Z_DEFLATED, 15, 9, Z_RLE);
    QByteArray compressed;
    QByteArray chunk(1 << 16, '\0');
    for (int y = 0; y < side; ++y) {
        // deflate moves next_in forward as it reads, so it is set back to the same row buffer for
        // every row.
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = uInt(row.size());
        // A full output buffer means more may be pending, so deflate is called again until it
        // leaves room in the chunk.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            // Only the last row finishes the stream. Finishing sooner would end the image data
            // before all rows were in it.
            deflate(&stream, y == side - 1 ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(chunk.constData(), chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", compressed) + pngChunk("IEND", {});
}

// The cropper with `bytes` decoded and laid out in a frame of `side`.
bool decodeInto(SquareImageCropperController& cropper, const QByteArray& bytes, qreal side) {
    // Decoding goes on after these calls return. A false result means the picture was not ready
    // within five seconds, which is also how bytes that are no picture show up.
    cropper.setBytes(bytes);
    cropper.ensureInitialTransform(side);
    return QTest::qWaitFor([&] { return cropper.isDecoded(); }, 5000);
}

QImage cropNow(SquareImageCropperController& cropper) {
    // The spy is connected before crop() so that the signal cannot be missed. Without a signal in
    // five seconds the result is a null image, whose size fails the callers' checks.
    QSignalSpy cropped(&cropper, &SquareImageCropperController::cropped);
    cropper.crop();
    if (!cropped.wait(5000))
        return {};
    return QImage::fromData(cropped.at(0).at(0).toByteArray(), "png");
}

// The margin of 3 per channel absorbs rounding from scaling and JPEG loss. In the position colours
// it equals about 12 pixels across and 6 down.
bool near(QRgb actual, QRgb expected) {
    return qAbs(qRed(actual) - qRed(expected)) <= 3 &&
           qAbs(qGreen(actual) - qGreen(expected)) <= 3 &&
           qAbs(qBlue(actual) - qBlue(expected)) <= 3;
}

} // namespace

// The cropper on real pictures: what it cuts out, how large it decodes, and what it does with
// bytes that are not a picture.
class SquareImageCropperTest : public QObject {
    Q_OBJECT

private slots:
    // The 1000 × 500 picture in a 300-unit frame; `square` is the part expected in the output,
    // in picture pixels.
    void cropsTheFramedSquare_data() {
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QRect>("square");
        QTest::newRow("at once: the middle") << 1.0 << QPointF() << QRect(250, 0, 500, 500);
        QTest::newRow("2x around the centre") << 2.0 << QPointF() << QRect(375, 125, 250, 250);
        // The offset becomes -150 + 300 = 150, leaving 150 frame units over the picture, 150 / 0.6
        // = 250 pixels. The square of 250 is centred vertically: (500 - 250) / 2 = 125.
        QTest::newRow("dragged past the left edge")
            << 1.0 << QPointF(300, 0) << QRect(0, 125, 250, 250);
        // Zooming about the centre gives offset (-1650, -750), and the pan doubles it to (-3300,
        // -1500). At 3.6 units per pixel the square starts at about (917, 417) and has a side of
        // 300 / 3.6, about 83.
        QTest::newRow("6x in the bottom-right corner")
            << 6.0 << QPointF(-1650, -750) << QRect(917, 417, 83, 83);
    }
    void cropsTheFramedSquare() {
        QFETCH(qreal, zoom);
        QFETCH(QPointF, pan);
        QFETCH(QRect, square);
        SquareImageCropperController cropper;
        QVERIFY(decodeInto(cropper, coordinatePicture(), 300));
        // Zoom comes before pan because the pan distances are in frame units at the final zoom;
        // panning first would let the zoom scale them.
        cropper.zoomBy(zoom, 150, 150);
        cropper.panBy(pan.x(), pan.y());
        const QImage output = cropNow(cropper);
        QCOMPARE(output.size(), QSize(512, 512));
        const QList<std::pair<QPoint, QPoint>> corners = {
            {{0, 0}, square.topLeft()},
            {{511, 0}, square.topRight()},
            {{0, 511}, square.bottomLeft()},
            {{511, 511}, square.bottomRight()},
        };
        for (const auto& [outputPixel, picturePixel] : corners) {
            const QRgb actual = output.pixel(outputPixel);
            const QRgb expected = coordinateColour(picturePixel.x(), picturePixel.y());
            QVERIFY2(near(actual, expected),
                     qPrintable(QStringLiteral("output %1,%2 is %3, expected %4")
                                    .arg(outputPixel.x())
                                    .arg(outputPixel.y())
                                    .arg(actual, 8, 16)
                                    .arg(expected, 8, 16)));
        }
    }

    void aSmallPictureIsScaledUp() {
        QImage small(100, 50, QImage::Format_RGB32);
        small.fill(Qt::blue);
        SquareImageCropperController cropper;
        QVERIFY(decodeInto(cropper, encoded(small, "jpg"), 300));
        const QImage output = cropNow(cropper);
        QCOMPARE(output.size(), QSize(512, 512));
        QVERIFY(near(output.pixel(256, 256), qRgb(0, 0, 255)));
    }

    void aNewFrameSideRecentresAtOneTimes() {
        SquareImageCropperController cropper;
        QVERIFY(decodeInto(cropper, coordinatePicture(), 300));
        QCOMPARE(cropper.pictureWidth(), 600.0);
        QCOMPARE(cropper.pictureX(), -150.0);
        cropper.zoomBy(3, 0, 0);
        cropper.panBy(40, 40);
        // The same side again must leave the user's zoom alone; only a changed side lays the
        // picture out anew.
        cropper.ensureInitialTransform(300);
        QCOMPARE(cropper.zoom(), 3.0);
        cropper.ensureInitialTransform(400);
        QCOMPARE(cropper.zoom(), 1.0);
        // At side 400 the scale is 0.8 and the width 800, so x is (400 - 800) / 2 = -200. reset()
        // later returns to this layout, not to that of side 300.
        QCOMPARE(cropper.pictureX(), -200.0);
        QCOMPARE(cropper.pictureY(), 0.0);
        cropper.zoomBy(2, 0, 0);
        cropper.reset();
        QCOMPARE(cropper.zoom(), 1.0);
        QCOMPARE(cropper.pictureX(), -200.0);
    }

    // Unpacked whole, 10 000 × 10 000 pixels would take 400 MB, far over what the decoder
    // allows; read scaled down, it takes 64 MB.
    void aHugePictureIsDecodedScaledDown() {
        const QImage picture = decodeBoundedPicture(hugeGreyPng(10000));
        QCOMPARE(picture.size(), QSize(maxDecodedSide, maxDecodedSide));
        QCOMPARE(QColor(picture.pixel(10, 10)), QColor(0x80, 0x80, 0x80));
    }

    void bytesThatAreNoPictureLeaveItWaiting() {
        SquareImageCropperController cropper;
        QSignalSpy cropped(&cropper, &SquareImageCropperController::cropped);
        // This takes the full five seconds, since the helper gives up only when its time runs out.
        QVERIFY(!decodeInto(cropper, QByteArray("not a picture at all"), 300));
        cropper.crop();
        QVERIFY(!cropped.wait(200));
        QVERIFY(!cropper.isDecoded());
    }
};

QTEST_MAIN(SquareImageCropperTest)
#include "tst_squareimagecropper.moc"
