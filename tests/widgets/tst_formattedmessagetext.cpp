// FormattedMessageText in a window: a tapped link reports its real address, markup in a
// message is never read as rich text, and white space alone keeps one line's height.
#include "core/AppContext.h"
#include "support/InMemoryPlatform.h"
#include "support/WarningLog.h"
#include "widgets/FormattedTextBuilder.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

class FormattedMessageTextTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_context = std::make_unique<AppContext>(inMemoryPlatform(QUrl(u"http://127.0.0.1:9"_s)));
        AppContext::setCurrent(m_context.get());
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(u"qrc:/"_s);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(360, 400);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_view.reset();
        m_window.reset();
        m_engine.reset();
        m_context.reset();
    }

    void tapOnALinkReportsItsAddress() {
        WarningLog warnings;
        QVERIFY(show(u"См. [сайт](https://zelk.example/a?b=1) и http://x.io/y **жирный**"_s));
        QSignalSpy tapped(m_view.get(), SIGNAL(linkActivated(QString)));

        for (const QString& target : {u"https://zelk.example/a?b=1"_s, u"http://x.io/y"_s}) {
            const QPoint at = linkPosition(target);
            QVERIFY2(!at.isNull(), qPrintable(target));
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, at);
            QTRY_COMPARE(tapped.size(), 1);
            QCOMPARE(tapped.takeFirst().value(0).toString(), target);
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    void messageMarkupStaysText() {
        WarningLog warnings;
        const QString written = u"<b>не жирный</b> <a href=\"http://evil.io\">x</a> &amp;"_s;
        QVERIFY(show(written));
        QCOMPARE(label()->property("textFormat").toInt(), int(Qt::RichText));
        QVERIFY(linkPosition(u"http://evil.io"_s).isNull());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    void whiteSpaceAloneKeepsOneLine() {
        const qreal line = lineHeight();
        QVERIFY(line > 20);
        QVERIFY(show(u"  \n \t"_s));
        QVERIFY(qAbs(m_view->implicitHeight() - line) < 0.5);
        QVERIFY(show(u"\nСтрока\n"_s));
        QVERIFY(m_view->implicitHeight() > 2.5 * line);
    }

    void longTextWrapsToTheGivenWidth() {
        const qreal line = lineHeight();
        QVERIFY(show(u"https://zelk.example/"_s + QString(400, u'a') + u" слово"_s.repeated(80)));
        m_view->setWidth(300);
        QVERIFY(m_view->implicitWidth() > 300);
        QVERIFY(m_view->implicitHeight() > 10 * line);
        QCOMPARE(label()->width(), 300);
    }

private:
    bool show(const QString& text) {
        m_view.reset();
        QQmlComponent component(m_engine.get(),
                                QUrl(u"qrc:/Zelk/widgets/FormattedMessageText.qml"_s));
        m_view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{u"text"_s, text}, {u"parent"_s, QVariant::fromValue(m_window->contentItem())}})));
        if (!m_view) {
            qWarning() << component.errorString();
            return false;
        }
        m_view->setWidth(340);
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    // The height of one line of text, 16 px at 1.35 line height.
    qreal lineHeight() { return show(u"Строка"_s) ? m_view->implicitHeight() : 0; }

    QQuickItem* label() const { return m_view->findChild<QQuickItem*>(u"formattedText"_s); }

    // A point in the window over the link to `target`; null when no link leads there.
    QPoint linkPosition(const QString& target) const {
        auto* builder = m_view->findChild<FormattedTextBuilder*>();
        QQuickItem* text = label();
        for (int y = 2; y < text->height(); y += 4) {
            for (int x = 2; x < text->width(); x += 4) {
                QString href;
                QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, href),
                                          Q_ARG(qreal, x), Q_ARG(qreal, y));
                if (!href.isEmpty() && builder->linkTarget(href) == target)
                    return text->mapToScene(QPointF(x, y)).toPoint();
            }
        }
        return {};
    }

    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_view;
};

QTEST_MAIN(FormattedMessageTextTest)
#include "tst_formattedmessagetext.moc"
