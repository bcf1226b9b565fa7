#include "zelkcore.h"

#include <QQmlApplicationEngine>
#include <QTest>
#include <QWindow>

namespace {
QStringList warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}
} // namespace

class RootLoadTest : public QObject {
    Q_OBJECT
private slots:
    void rootWindowLoadsWithoutWarnings()
    {
        QQmlApplicationEngine engine;
        const auto previous = qInstallMessageHandler(collectWarnings);
        const bool started = zelk::start(engine);
        QTest::qWait(50);
        qInstallMessageHandler(previous);

        QVERIFY(started);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
        auto* window = qobject_cast<QWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("ZELK Messenger"));
    }
};

QTEST_MAIN(RootLoadTest)
#include "tst_rootload.moc"
