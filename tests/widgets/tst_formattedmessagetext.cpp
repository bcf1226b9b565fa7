// FormattedMessageText in a window: a tapped link reports its real address, markup in a
// message is never read as markup, a message shown in a lighter format than rich text is drawn
// exactly as its rich text would be, and white space alone keeps one line's height.
#include "core/AppContext.h"
#include "support/InMemoryPlatform.h"
#include "support/WarningLog.h"
#include "widgets/FormattedTextBuilder.h"
#include "widgets/InlineMarkup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

// Runs the QML message view in a real window and checks links, literal HTML, pixels and heights.
// For each test init() builds a context, an engine and an exposed window, and cleanup() takes them
// down. show() puts a fresh view in m_view at the window's origin; the tests then click it,
// measure it or compare it with m_reference, a rich text item standing to its right. label() picks
// the text item now visible inside the view, which the format check and the link search both rely
// on.
class FormattedMessageTextTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_context = std::make_unique<AppContext>(inMemoryPlatform(QUrl(u"http://127.0.0.1:9"_s)));
        AppContext::setCurrent(m_context.get());
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(u"qrc:/"_s);
        m_window = std::make_unique<QQuickWindow>();
        // Wide enough for both items side by side: the view is at most 340 wide from x 0, and the
        // reference, at most 300 wide when compared, starts at x 360 and so ends by 660.
        m_window->resize(720, 400);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Takes things down against the order of init(): the items go before the window whose content
    // item is their visual parent, and before the engine that made them, and the context goes
    // last.
    void cleanup() {
        m_reference.reset();
        m_view.reset();
        m_window.reset();
        m_engine.reset();
        m_context.reset();
    }

    void tapOnALinkReportsItsAddress() {
        WarningLog warnings;
        QVERIFY(show(u"См. [сайт](https://zelk.example/a?b=1) и http://x.io/y **жирный**"_s));
        // The signal is looked up by name at run time because m_view is held as a QQuickItem,
        // which has no such member to point to. The spy must be attached after show(), which
        // replaces the item.
        QSignalSpy tapped(m_view.get(), SIGNAL(linkActivated(QString)));

        for (const QString& target : {u"https://zelk.example/a?b=1"_s, u"http://x.io/y"_s}) {
            const QPoint at = linkPosition(target);
            QVERIFY2(!at.isNull(), qPrintable(target));
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, at);
            QTRY_COMPARE(tapped.size(), 1);
            // takeFirst() also empties the spy, so the count for the next address starts from 0
            // and must again reach exactly 1.
            QCOMPARE(tapped.takeFirst().value(0).toString(), target);
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    void messageMarkupStaysText() {
        WarningLog warnings;
        const QString written = u"<b>не жирный</b> <a href=\"http://evil.io\">x</a> &amp;"_s;
        // The second text puts real markup in front of the same HTML, so a message with a styled
        // run is covered as well as one without. The search compares whole addresses, so a longer
        // one that only begins like this does not count.
        for (const QString& text : {written, u"**жирный** "_s + written}) {
            QVERIFY(show(text));
            QVERIFY(linkPosition(u"http://evil.io"_s).isNull());
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    void lighterFormatsDrawAsRichText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("format");
        // Kept as int to fit the "format" column and the toInt() value that drawsAsRichText()
        // reads from the label.
        const int plain = FormattedTextBuilder::PlainText;
        const int styled = FormattedTextBuilder::StyledText;
        const int rich = FormattedTextBuilder::RichText;
        const QString longLine =
            u"строка переписки, которая занимает несколько строк. "_s.repeated(4);
        QTest::newRow("plain") << u"Сообщение без разметки"_s << plain;
        QTest::newRow("markup characters") << u"<b>x</b> <i>y</i> &amp; \"z\" 5 < 6 > 4"_s << plain;
        QTest::newRow("spaces kept") << u"  отступ   и  пробелы  "_s << plain;
        QTest::newRow("long wrapping") << longLine << plain;
        QTest::newRow("right to left") << u"שלום עולם, מה שלומך"_s << plain;
        QTest::newRow("emoji and zero-width") << u"👍\u200B🔥 Ок\u200D"_s << plain;
        QTest::newRow("bold and italic")
            << u"Договорились, **в семь** у входа, *если* не будет"_s << styled;
        QTest::newRow("styled markup characters")
            << u"**<b>&amp;</b>** *<br>* \"q\" <i>"_s << styled;
        QTest::newRow("bold italic, long")
            << u"***жирный курсив*** "_s + longLine.trimmed() << styled;
        QTest::newRow("line breaks")
            << u"первая строка, длинная\nвторая\n\n  третья <b>&amp; \"x\""_s << plain;
        QTest::newRow("line breaks, wrapping") << longLine + u"\nкороткая\nещё одна"_s << plain;
        QTest::newRow("line breaks at either end") << u"\n\nстрока\n"_s << plain;
        QTest::newRow("space before a break") << u"коротко \nкороткая"_s << plain;
        QTest::newRow("many lines") << (longLine + u"\n"_s).repeated(4) + u"конец"_s << plain;
        QTest::newRow("many lines, narrower")
            << u"Первая строка, достаточно длинная, чтобы перенестись на вторую в пузыре\nкороткая"_s
            << plain;
        // Bold or italic alone gets the styled format, but together with a double space or line
        // breaks it needs rich text. The same spaces and breaks without styling stay plain in the
        // rows above. A tab or a link needs rich text even with no styling.
        QTest::newRow("styled with two spaces") << u"**ж**  два пробела"_s << rich;
        QTest::newRow("styled line breaks") << u"строка\n\nвторая **ж**"_s << rich;
        QTest::newRow("tab") << u"a\tb"_s << rich;
        QTest::newRow("link") << u"см. https://zelk.example/a"_s << rich;
    }

    // The lighter formats lay out faster; they must not change a pixel or the size.
    void lighterFormatsDrawAsRichText() {
        QFETCH(QString, text);
        QFETCH(int, format);
        // A view reused, as the conversation's rows are, from a message in another format and
        // from a plain one of another size.
        for (const QString& before :
             {u"прежнее\nсообщение https://zelk.example *и* **жирный**"_s,
              u"прежнее сообщение, длиннее строки пузыря и без разметки, "_s.repeated(3)}) {
            QVERIFY(show(before));
            // Set on the living item rather than through show(), so that a size, format or label
            // left over from the earlier message would show up in the comparison.
            m_view->setProperty("text", text);
            drawsAsRichText(text, format);
            // A failed check inside drawsAsRichText() returns only from that helper, so without
            // this test the loop would go on after a failure.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void whiteSpaceAloneKeepsOneLine() {
        const qreal line = lineHeight();
        // The expected height is 16 * 1.35 = 21.6. The bound also stops the test when lineHeight()
        // returned 0 because the view could not be created; the comparisons below would mean
        // nothing then.
        QVERIFY(line > 20);
        QVERIFY(show(u"  \n \t"_s));
        QVERIFY(qAbs(m_view->implicitHeight() - line) < 0.5);
        // Next to real text the outer breaks do count: an empty line, the word and another empty
        // line make three lines, hence more than 2.5.
        QVERIFY(show(u"\nСтрока\n"_s));
        QVERIFY(m_view->implicitHeight() > 2.5 * line);
    }

    void longTextWrapsToTheGivenWidth() {
        const qreal line = lineHeight();
        // The run of 400 letters has no place to break, so it fits only if the text may also wrap
        // inside a word.
        QVERIFY(show(u"https://zelk.example/"_s + QString(400, u'a') + u" слово"_s.repeated(80)));
        m_view->setWidth(300);
        // The implicit width goes on telling the width the text would like, past the 300 it was
        // given, while the label itself must keep to 300.
        QVERIFY(m_view->implicitWidth() > 300);
        QVERIFY(m_view->implicitHeight() > 10 * line);
        QCOMPARE(label()->width(), 300);
    }

private:
    void drawsAsRichText(const QString& text, int format) {
        WarningLog warnings;
        QCOMPARE(label()->property("textFormat").toInt(), format);
        const QColor linkColor = m_view->property("linkColor").value<QColor>();
        QVERIFY(
            showReference(FormattedTextBuilder::toRichText(markup::parseInline(text), linkColor)));
        // Short text keeps its natural width and longer text is held to 300. Both items get the
        // same width before the heights are compared, since the height depends on where the lines
        // wrap.
        m_view->setWidth(std::min(m_view->implicitWidth(), 300.0));
        m_reference->setWidth(m_view->width());
        QCOMPARE(m_view->implicitWidth(), m_reference->implicitWidth());
        QVERIFY2(qAbs(m_view->implicitHeight() - m_reference->implicitHeight()) < 0.1,
                 qPrintable(u"%1 high, rich text %2"_s.arg(m_view->implicitHeight())
                                .arg(m_reference->implicitHeight())));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
        if (format == FormattedTextBuilder::RichText)
            return; // drawn by rich text itself
        // One grab holds both items, so the two cut-outs come from the same frame. Sizes are
        // rounded up to take in a partly covered last pixel: a width of 123.4 compares 124
        // columns.
        const QImage frame = m_window->grabWindow();
        const QSize size(qCeil(m_view->width()), qCeil(m_view->height()));
        QCOMPARE(frame.copy(QRect(QPoint(0, 0), size)),
                 frame.copy(QRect(m_reference->position().toPoint(), size)));
    }

    bool show(const QString& text) {
        m_view.reset();
        QQmlComponent component(m_engine.get(),
                                QUrl(u"qrc:/Zelk/widgets/FormattedMessageText.qml"_s));
        // Text and parent are passed as initial properties, so they are set before the component
        // completes. A failed creation leaves m_view null, which is reported below.
        m_view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{u"text"_s, text}, {u"parent"_s, QVariant::fromValue(m_window->contentItem())}})));
        if (!m_view) {
            qWarning() << component.errorString();
            return false;
        }
        m_view->setWidth(340);
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    // Rich text as the view drew all messages, beside the view.
    bool showReference(const QString& richText) {
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport Zelk\n"
                          "Text { textFormat: Text.RichText; wrapMode: Text.Wrap;"
                          " color: Theme.colors.textPrimary; font.family: Theme.fontFamily;"
                          " font.pixelSize: 16; font.letterSpacing: 0 }",
                          QUrl());
        // Starts at 360, clear of the 340 that show() gives the view, so the two never overlap in
        // the grabbed frame.
        m_reference.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{u"text"_s, richText},
             {u"x"_s, 360},
             {u"parent"_s, QVariant::fromValue(m_window->contentItem())}})));
        if (!m_reference)
            qWarning() << component.errorString();
        return m_reference != nullptr;
    }

    // The height of one line of text, 16 px at 1.35 line height.
    qreal lineHeight() { return show(u"Строка"_s) ? m_view->implicitHeight() : 0; }

    // The label that shows the text: the view keeps one for rich text and one for the others.
    QQuickItem* label() const {
        for (QQuickItem* text : m_view->findChildren<QQuickItem*>(u"formattedText"_s)) {
            if (text->isVisible())
                return text;
        }
        return nullptr;
    }

    // A point in the window over the link to `target`; null when no link leads there.
    QPoint linkPosition(const QString& target) const {
        auto* builder = m_view->findChild<FormattedTextBuilder*>();
        QQuickItem* text = label();
        // Tries points 4 apart from (2, 2), row by row, a step well below the size of 16 px
        // letters. At a width of 340 that is 85 points a row, x from 2 to 338. The first hit wins.
        for (int y = 2; y < text->height(); y += 4) {
            for (int x = 2; x < text->width(); x += 4) {
                QString href;
                // Called by name, as the label is known here only as a QQuickItem.
                QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, href),
                                          Q_ARG(qreal, x), Q_ARG(qreal, y));
                // The href in the drawn text need not be the address itself; the builder
                // translates it before the comparison.
                if (!href.isEmpty() && builder->linkTarget(href) == target)
                    return text->mapToScene(QPointF(x, y)).toPoint();
            }
        }
        // A null point is (0, 0). A real hit cannot be mistaken for it, because the search starts
        // 2 in from the label's corner and the view lies at the window's origin.
        return {};
    }

    // Declared so that each member comes after those it depends on; implicit destruction runs
    // backwards and thus follows the same order as cleanup().
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_view;
    std::unique_ptr<QQuickItem> m_reference;
};

QTEST_MAIN(FormattedMessageTextTest)
#include "tst_formattedmessagetext.moc"
