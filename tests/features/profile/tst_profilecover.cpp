// The profile's cover drawn by the software renderer: its warm gradient with the light glow
// near the upper left, an ellipse as wide and as high as the cover, fading into the gradient.
#include "features/profile/ProfileCoverGlow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

using namespace zelk;
using namespace Qt::StringLiterals;

class ProfileCoverTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_engine.addImportPath(u"qrc:/"_s); }

    // A 400×200 cover: the glow's middle is at (100, 60) and it is gone at 0.6 of the cover's
    // width across and of its height down from there. The gradient under it runs from
    // #F0643C at the left edge to #FF9A4D at the right.
    void glowLightsTheGradient_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("the glow's middle") << QPoint(100, 60) << QColor(0xFF, 0xC2, 0x7A);
        // Half way out, across and down: half the glow over the gradient there.
        QTest::newRow("half way across") << QPoint(220, 60) << QColor(251, 162, 96);
        QTest::newRow("half way down") << QPoint(100, 120) << QColor(248, 154, 93);
        QTest::newRow("past the glow, lower left") << QPoint(2, 197) << QColor(0xF0, 0x65, 0x3C);
        QTest::newRow("past the glow, lower right") << QPoint(397, 197) << QColor(0xFF, 0x99, 0x4D);
    }
    void glowLightsTheGradient() {
        QFETCH(QPoint, at);
        QFETCH(QColor, expected);
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Zelk\n"
                          "Window { width: 400; height: 200; visible: true\n"
                          "    ProfileCover { anchors.fill: parent }\n"
                          "}",
                          QUrl(u"qrc:/profile-cover-check.qml"_s));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const auto* glow = window->findChild<ProfileCoverGlow*>(u"profileCoverGlow"_s);
        QVERIFY(glow && glow->isVisible());

        const QColor drawn = window->grabWindow().pixelColor(at);
        const int off = std::max({std::abs(drawn.red() - expected.red()),
                                  std::abs(drawn.green() - expected.green()),
                                  std::abs(drawn.blue() - expected.blue())});
        QVERIFY2(off <= 6,
                 qPrintable(u"%1 where %2 was expected"_s.arg(drawn.name(), expected.name())));
    }

private:
    QQmlEngine m_engine;
};

QTEST_MAIN(ProfileCoverTest)
#include "tst_profilecover.moc"
