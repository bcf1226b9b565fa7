/*
 * Drives the cropper page as a user would, with keys and a wheel event sent to a real window. For
 * each test init() builds a context, an engine and a window holding the page, and cleanup() takes
 * them down again. A test sets the page's bytes, calls open, waits until the page is ready and
 * then sends input. The outcome is read from the page's two signals, finished with the PNG and
 * left without one, or from the controller's zoom.
 */
#include "core/AppContext.h"
#include "support/InMemoryPlatform.h"
#include "support/WarningLog.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {
// Red, with a blue band down the left edge that the centred frame leaves out.
QByteArray redPicture() {
    // The centred square of a 640 × 480 picture is 480 wide and starts at x = 80, so the band of
    // 40 pixels lies wholly outside it.
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}
} // namespace

// The cropper page in a window: it loads without a warning, shows the picture in a square
// frame, and ends with the PNG on Enter or with nothing on Escape.
class SquareImageCropperPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppContext> m_context;
    // Declared after the context so that it is also destroyed before it, even if cleanup() has not
    // run.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // The window and the page belong to the engine's object tree. Both pointers are valid only
    // from init() until cleanup() resets the engine.
    QQuickWindow* m_window = nullptr;
    QObject* m_page = nullptr;

    // Looks the item up by objectName and gives null while no such item exists, so callers check
    // the result before using it.
    QQuickItem* find(const QString& name) const { return m_page->findChild<QQuickItem*>(name); }

    // With ZELK_SCREENS_DIR set, saves the window there as `name`.
    void saveScreen(const QString& name) {
        // Without the variable nothing is saved and the test goes on. A failed save is recorded as
        // a test failure, but QVERIFY returns only from this helper, not from the calling test.
        const QString dir = qEnvironmentVariable("ZELK_SCREENS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(300);
        QVERIFY(m_window->grabWindow().save(QDir(dir).filePath(name)));
    }

private slots:
    void init() {
        // The context is made current before the engine loads any QML, so the page finds it from
        // its first binding on.
        m_context = std::make_unique<AppContext>(inMemoryPlatform(QUrl(u"http://127.0.0.1:9"_s)));
        AppContext::setCurrent(m_context.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(u"qrc:/"_s);
        // The alias makes the page reachable from C++ as a window property, because a QML id
        // cannot be looked up from outside.
        m_engine->loadData(R"(
            import QtQuick
            import QtQuick.Window
            import Zelk
            Window {
                width: 800
                height: 600
                visible: true
                property alias page: page
                SquareImageCropper {
                    id: page
                    title: "Обрезать фото группы"
                }
            }
        )");
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_page = m_window->property("page").value<QObject*>();
        QVERIFY(m_page);
    }

    void cleanup() {
        // The engine goes first: its QML objects must be gone before the context they were created
        // under is unset and destroyed.
        m_engine.reset();
        AppContext::setCurrent(nullptr);
        m_context.reset();
    }

    void enterConfirmsWithTheSquare() {
        WarningLog warnings;
        // The signals are declared in QML and have no C++ member to point to, so the spies use the
        // string form.
        QSignalSpy finished(m_page, SIGNAL(finished(QVariant)));
        QSignalSpy left(m_page, SIGNAL(left()));
        m_page->setProperty("bytes", redPicture());
        QMetaObject::invokeMethod(m_page, "open");
        QQuickItem* frame = nullptr;
        // The lookup is repeated on every try, as the frame may not exist right after open; the
        // null check keeps isVisible() from being called too early.
        QTRY_VERIFY((frame = find(u"cropperFrame"_s)) && frame->isVisible());
        // The frame is the largest square between the title bar and the buttons.
        QCOMPARE(frame->width(), frame->height());
        QVERIFY(frame->width() > 300);

        saveScreen(u"cropper.png"_s);

        // Keys go to the window and reach whichever item has the focus, so the page must have
        // taken it by now.
        QTest::keyClick(m_window, Qt::Key_Plus);
        QTest::keyClick(m_window, Qt::Key_Left);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(finished.size(), 1);
        const QImage png = QImage::fromData(finished.at(0).at(0).toByteArray(), "png");
        QCOMPARE(png.size(), QSize(512, 512));
        // An exact match is possible because PNG is lossless and the picture is plain red around
        // its middle, far from the band.
        QCOMPARE(QColor(png.pixel(256, 256)), QColor(Qt::red));
        QVERIFY(left.isEmpty());
        QTRY_VERIFY(!m_page->property("visible").toBool());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    void wheelOverThePictureZooms() {
        m_page->setProperty("bytes", redPicture());
        QMetaObject::invokeMethod(m_page, "open");
        QQuickItem* frame = nullptr;
        QTRY_VERIFY((frame = find(u"cropperFrame"_s)) && frame->isVisible());
        auto* cropper = m_page->findChild<QObject*>(u"cropperController"_s);
        const qreal before = cropper->property("zoom").toReal();
        // A wheel event needs window and global positions, so the frame's middle is first mapped
        // out of its own coordinates.
        const QPointF centre = frame->mapToScene({frame->width() / 2, frame->height() / 2});
        // An angle delta of 120 is one notch of an ordinary mouse wheel, turned away from the
        // user.
        QWheelEvent wheel(centre, m_window->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(m_window, &wheel);
        QTRY_VERIFY(cropper->property("zoom").toReal() > before);
    }

    void escapeLeavesWithNothing() {
        QSignalSpy finished(m_page, SIGNAL(finished(QVariant)));
        QSignalSpy left(m_page, SIGNAL(left()));
        // Still decoding (the bytes are no picture): the page can be left all the same.
        m_page->setProperty("bytes", QByteArray("no picture"));
        QMetaObject::invokeMethod(m_page, "open");
        // The key is sent only once the page reports itself open; sent sooner, it might not reach
        // the page.
        QTRY_VERIFY(m_page->property("opened").toBool());
        QTest::keyClick(m_window, Qt::Key_Escape);
        // There is no retry here: the page must leave by the time keyClick returns, without
        // waiting for the decoder.
        QCOMPARE(left.size(), 1);
        QVERIFY(finished.isEmpty());
    }
};

QTEST_MAIN(SquareImageCropperPageTest)
#include "tst_squareimagecropperpage.moc"
