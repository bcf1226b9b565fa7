// Pictures decode at the size that covers their frame, the cache keeps the most recently used
// within its budget, and a second view of a held picture draws it without reading or decoding
// it again.
#include "support/GeneratedMedia.h"

#include "widgets/attachments/CachedPicture.h"
#include "widgets/attachments/CoverDecoding.h"
#include "widgets/attachments/PictureCache.h"

#include <QBuffer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

namespace {

QByteArray jpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class PictureCacheTest : public QObject {
    Q_OBJECT

private slots:
    void decodesToCoverTheFrame_data() {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("landscape photo") << QSize(1600, 1200) << QSize(260, 180) << QSize(260, 195);
        QTest::newRow("portrait photo") << QSize(1200, 1600) << QSize(260, 180) << QSize(260, 346);
        QTest::newRow("square cell") << QSize(1600, 1200) << QSize(90, 90) << QSize(120, 90);
        QTest::newRow("smaller than the frame")
            << QSize(100, 80) << QSize(260, 180) << QSize(100, 80);
    }
    void decodesToCoverTheFrame() {
        QFETCH(QSize, stored);
        QFETCH(QSize, frame);
        QFETCH(QSize, decoded);
        QCOMPARE(decodeToCover(jpeg(stored), frame).size(), decoded);
    }

    void bytesThatAreNoPictureDecodeToNothing() {
        QVERIFY(decodeToCover("<html>not found</html>", QSize(100, 100)).isNull());
    }

    void keepsTheMostRecentlyUsedWithinItsBudget() {
        const QDir dir(m_dir.path());
        QList<PictureKey> keys;
        for (const QString& name : {u"a.png"_s, u"b.png"_s, u"c.png"_s})
            keys.append({QUrl::fromLocalFile(writePng(dir, name, 100)), QSize(100, 100)});
        const qsizetype onePicture = 100 * 100 * 4;
        PictureCache cache(onePicture * 5 / 2);

        QVERIFY(!loaded(cache, keys[0]).isNull());
        QVERIFY(!loaded(cache, keys[1]).isNull());
        QVERIFY(!cache.cached(keys[0]).isNull()); // now the most recently used
        QVERIFY(!loaded(cache, keys[2]).isNull());

        QVERIFY(!cache.cached(keys[0]).isNull());
        QVERIFY(cache.cached(keys[1]).isNull());
        QVERIFY(!cache.cached(keys[2]).isNull());
        QCOMPARE(cache.heldBytes(), 2 * onePicture);
    }

    void secondViewDrawsTheHeldPictureAtOnce() {
        const QString path = writePng(QDir(m_dir.path()), u"shown twice.png"_s, 300);
        QQuickWindow window;
        window.resize(400, 400);
        window.show();
        // Pictures are asked for as a frame is prepared, and frames come once it is shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CachedPicture* first = addPicture(window, QUrl::fromLocalFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(first->status(), CachedPicture::Ready, 15000);

        // Gone from the disk: a view that read it again would fail.
        QVERIFY(QFile::remove(path));
        CachedPicture* second = addPicture(window, QUrl::fromLocalFile(path));
        QSignalSpy statuses(second, &CachedPicture::statusChanged);
        QTRY_COMPARE(second->status(), CachedPicture::Ready);
        QCOMPARE(statuses.size(), 1); // straight to ready, never loading

        // The picture at another size is decoded anew, and that needs the file.
        CachedPicture* smaller = addPicture(window, QUrl::fromLocalFile(path));
        smaller->setSize(QSizeF(60, 60));
        QTRY_COMPARE(smaller->status(), CachedPicture::Error);
    }

private:
    static QImage loaded(PictureCache& cache, const PictureKey& key) {
        PictureLoad* load = cache.load(key);
        QSignalSpy finished(load, &PictureLoad::finished);
        if (!finished.wait(5000))
            return {};
        return finished.value(0).value(0).value<QImage>();
    }
    static CachedPicture* addPicture(QQuickWindow& window, const QUrl& source) {
        auto* picture = new CachedPicture(window.contentItem());
        picture->setSize(QSizeF(120, 90));
        picture->setSource(source);
        return picture;
    }

    QTemporaryDir m_dir;
};

QTEST_MAIN(PictureCacheTest)
#include "tst_picturecache.moc"
