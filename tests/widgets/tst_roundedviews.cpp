// Round and rounded views drawn by the software renderer: avatars show their picture cut to a
// circle, a rounded frame covers its corners in the colour of the surface under it and follows
// that surface, and a video note is a circle inside its ring.
#include "support/GeneratedMedia.h"
#include "support/InMemoryPlatform.h"
#include "support/RoundPixels.h"
#include "support/WarningLog.h"

#include "core/AppContext.h"
#include "widgets/RoundPicture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

namespace {
const QColor page(0x20, 0x50, 0xC0);
const QColor pictureColour(0xE0, 0x30, 0x20);
} // namespace

class RoundedViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_context = std::make_unique<AppContext>(inMemoryPlatform(QUrl(u"http://127.0.0.1:1"_s)));
        AppContext::setCurrent(m_context.get());
        m_engine.addImportPath(u"qrc:/"_s);
        m_picture =
            QUrl::fromLocalFile(writePng(QDir(m_dir.path()), u"face.png"_s, 128, pictureColour));
    }
    void cleanupTestCase() { AppContext::setCurrent(nullptr); }

    // A picture that loads is cut round; one that fails leaves the initials on their colour.
    void avatarsAreRoundPictures_data() {
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<QColor>("seed");
        QTest::newRow("chat") << u"ChatAvatar { width: 64; height: 64; initials: \"АБ\"; "
                                 "seedColor: \"#30A040\"; imageUrl: picture }"_s
                              << QColor(0x30, 0xA0, 0x40);
        QTest::newRow("group") << u"GroupAvatar { size: 64; initials: \"Г\"; source: picture }"_s
                               << QColor(0xF2, 0x99, 0x4A);
    }
    void avatarsAreRoundPictures() {
        QFETCH(QString, avatar);
        QFETCH(QColor, seed);
        WarningLog warnings;
        auto window = load("property string picture\n" + avatar.toUtf8());
        QQuickItem* view = window->contentItem()->childItems().constFirst();
        const QRectF square(view->x(), view->y(), 64, 64);

        window->setProperty("picture", m_picture.toString());
        QTRY_VERIFY(view->property("showsImage").toBool());
        QString fault = roundFault(grab(*window), square, pictureColour, page);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        window->setProperty("picture",
                            QUrl::fromLocalFile(m_dir.filePath(u"gone.png"_s)).toString());
        QTRY_COMPARE(view->findChild<RoundPicture*>()->status(), RoundPicture::Error);
        QVERIFY(!view->property("showsImage").toBool());
        const QImage shot = grab(*window);
        // The seed colour fills the circle, away from the initials in its middle.
        fault = roundFault(shot, square, seed, page);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    // Corners of a rounded frame take the colour of the bubble under it and, when the bubble
    // goes, of the page.
    void roundedFrameFollowsItsSurface() {
        WarningLog warnings;
        auto window = load("Item {\n"
                           "    x: 20; y: 20; width: 240; height: 200\n"
                           "    BubbleBackground { objectName: \"bubble\"; anchors.fill: parent; "
                           "fill: \"#30A040\" }\n"
                           "    Column {\n"
                           "        x: 10; y: 10\n"
                           "        RoundedClip {\n"
                           "            width: 200; height: 150; radius: 24\n"
                           "            Rectangle { anchors.fill: parent; color: \"#E03020\" }\n"
                           "        }\n"
                           "    }\n"
                           "}\n");
        const QColor bubble(0x30, 0xA0, 0x40);
        QImage shot = grab(*window);
        struct Spot {
            QPoint at;
            QColor colour;
        };
        const auto check = [&](const QList<Spot>& spots) {
            for (const Spot& spot : spots) {
                if (!nearColour(shot.pixelColor(spot.at), spot.colour))
                    return u"(%1, %2) is %3, not %4"_s.arg(spot.at.x())
                        .arg(spot.at.y())
                        .arg(shot.pixelColor(spot.at).name(), spot.colour.name());
            }
            return QString();
        };
        // The frame spans (30, 30) to (230, 180).
        const QList<QPoint> corners = {{31, 31}, {228, 31}, {31, 178}, {228, 178}};
        const QList<QPoint> insides = {{40, 40}, {219, 40}, {40, 169}, {219, 169}, {130, 31}};
        QList<Spot> onBubble;
        QList<Spot> onPage;
        for (const QPoint& corner : corners) {
            onBubble.append({corner, bubble});
            onPage.append({corner, page});
        }
        for (const QPoint& inside : insides) {
            onBubble.append({inside, pictureColour});
            onPage.append({inside, pictureColour});
        }
        QString fault = check(onBubble);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        window->findChild<QQuickItem*>(u"bubble"_s)->setVisible(false);
        QTRY_VERIFY((shot = grab(*window), check(onPage).isEmpty()));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    // The note's picture is a circle; the corners around it leave the ring drawn.
    void videoNoteIsACircleInItsRing() {
        WarningLog warnings;
        auto window = load("property color placeholder: Theme.colors.mediaPlaceholder\n"
                           "VideoNoteAttachment { x: 10; y: 10 }\n");
        const QImage shot = grab(*window);
        // The circle of 208 sits in the middle of the 220 ring.
        const QString fault = roundFault(shot, QRectF(16, 16, 208, 208),
                                         window->property("placeholder").value<QColor>(), page);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The ring's track crosses the diagonal at 106 from the middle (120, 120).
        const QPoint track(120 + 75, 120 - 75);
        QVERIFY2(!nearColour(shot.pixelColor(track), page, 4),
                 qPrintable(shot.pixelColor(track).name()));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

private:
    std::unique_ptr<QQuickWindow> load(const QByteArray& body) {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport QtQuick.Window\nimport Zelk\n"
                          "Window { width: 300; height: 300; visible: true; color: \"" +
                              page.name().toLatin1() + "\"\n" + body + "\n}",
                          QUrl(u"qrc:/rounded-views-check.qml"_s));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        if (!window)
            qFatal("%s", qPrintable(component.errorString()));
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the window never showed");
        return window;
    }
    static QImage grab(QQuickWindow& window) {
        QTest::qWait(50);
        return window.grabWindow();
    }

    QTemporaryDir m_dir;
    QUrl m_picture;
    std::unique_ptr<AppContext> m_context;
    QQmlEngine m_engine;
};

QTEST_MAIN(RoundedViewsTest)
#include "tst_roundedviews.moc"
