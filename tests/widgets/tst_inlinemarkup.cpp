// The inline markup of user-written text: the runs of each kind of markup, of markup that
// does not close, and of the address rules.
#include "widgets/InlineMarkup.h"

#include <QTest>

using namespace zelk::markup;
using namespace Qt::StringLiterals;

namespace {

// One line per run: style letters ("b" bold, "i" italic), ":" and the text; a link adds
// " -> " and its target. Zero-width spaces show as "^".
QString describe(const QList<TextRun>& runs) {
    QStringList lines;
    for (const TextRun& run : runs) {
        // The text is copied before the replacement, which works in place and could not be done on
        // the const run. A bold italic run "b" becomes "bi:b", and a plain one starts with a bare
        // colon.
        QString line = (run.style.bold ? u"b"_s : QString()) +
                       (run.style.italic ? u"i"_s : QString()) + u':' +
                       QString(run.text).replace(QChar(0x200B), u'^');
        if (run.isLink())
            line += u" -> "_s + run.linkTarget;
        lines << line;
    }
    return lines.join(u" | ");
}

} // namespace

// Table tests for the parser, the address check and the break points. Parser rows flatten the list
// of runs into one string with describe(), so a wrong split, style or target shows in a single
// comparison. Keep " | " and "^" out of new input texts, since they could not be told from the
// marks describe() adds.
class InlineMarkupTest : public QObject {
    Q_OBJECT
private slots:
    void parsesRuns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("runs");
        QTest::newRow("bold, plain, italic")
            << u"**bold** and *it*"_s << u"b:bold | : and  | i:it"_s;
        QTest::newRow("italic inside bold") << u"**a *b* c**"_s << u"b:a  | bi:b | b: c"_s;
        QTest::newRow("bold inside italic") << u"*x **y** z*"_s << u"i:x  | bi:y | i: z"_s;
        // A pair closed at once would enclose nothing, so the stars stay text.
        QTest::newRow("four stars") << u"****"_s << u":****"_s;
        QTest::newRow("two stars") << u"**"_s << u":**"_s;
        QTest::newRow("italic then a lone star") << u"*a*b*"_s << u"i:a | :b*"_s;
        QTest::newRow("bold never closed") << u"a **b"_s << u":a **b"_s;
        // An open italic passes over pairs of stars: of the three after "a", two stay as text and
        // the third closes it, giving italic "a**".
        QTest::newRow("italic skips pairs to an odd run") << u"*a***"_s << u"i:a**"_s;
        // The first two stars open bold and the next pair found closes it. The third opening star
        // therefore lands inside the bold run and the last star is left over as plain text.
        QTest::newRow("odd runs on both sides") << u"***a***"_s << u"b:*a | :*"_s;
        QTest::newRow("a thousand stars") << QString(1000, u'*') << u":"_s + QString(1000, u'*');
        // The closing parenthesis and the full stop go back to the plain text. The shown address
        // gains break points after its separators, while the target stays exactly as typed.
        QTest::newRow("address in parentheses before a full stop")
            << u"(see https://ex.com/a-b_c?x=1&y=2)."_s
            << u":(see  | :https:/^/^ex.^com/^a-^b_^c?^x=^1&^y=^2 -> https://ex.com/a-b_c?x=1&y=2 | :)."_s;
        QTest::newRow("every trailing punctuation mark")
            << u"http://h.io,.!?;:) next"_s << u":http:/^/^h.^io -> http://h.io | :,.!?;:) next"_s;
        QTest::newRow("address swallows markup")
            << u"http://a.io/**x**[y] z"_s
            << u":http:/^/^a.^io/^**x**[y] -> http://a.io/**x**[y] | : z"_s;
        QTest::newRow("capital scheme, bare")
            << u"HTTPS://A.IO"_s << u":HTTPS:/^/^A.^IO -> HTTPS://A.IO"_s;
        QTest::newRow("capital scheme, markdown")
            << u"[go](HTTP://A.IO)"_s << u":go -> HTTP://A.IO"_s;
        // A scheme is recognised even in the middle of a word, so the "x" splits off as its own
        // run.
        QTest::newRow("address after a letter")
            << u"xhttp://a.io"_s << u":x | :http:/^/^a.^io -> http://a.io"_s;
        QTest::newRow("scheme alone is no address")
            << u"see http:// now"_s << u":see http:// now"_s;
        QTest::newRow("markdown link, trimmed, then text")
            << u"[ the label ]( https://a.io/x ) rest"_s
            << u":the label -> https://a.io/x | : rest"_s;
        // A label is taken literally: neither the stars nor the address inside it are parsed, and
        // the whole run leads to the outer target.
        QTest::newRow("markdown label keeps its markup")
            << u"[**b** http://x.io](https://a.io)"_s << u":**b** http://x.io -> https://a.io"_s;
        // The bracket form needs "(" straight after "]". Without it the address is still found as
        // a bare one, and the ")" is dropped from it as trailing punctuation.
        QTest::newRow("space between ] and (")
            << u"[a] (https://a.io)"_s << u":[a] ( | :https:/^/^a.^io -> https://a.io | :)"_s;
        // With a scheme other than http or https the whole construct stays as written, brackets
        // included, in one plain run.
        QTest::newRow("mailto target") << u"[a](mailto:x@y.io)"_s << u":[a](mailto:x@y.io)"_s;
        QTest::newRow("ftp target") << u"[a](ftp://y.io/f)"_s << u":[a](ftp://y.io/f)"_s;
        QTest::newRow("javascript target")
            << u"[a](javascript:alert(1))"_s << u":[a](javascript:alert(1))"_s;
        QTest::newRow("target without host")
            << u"[a](https://)"_s << u":[a]( | :https:/^/^ -> https:// | :)"_s;
        QTest::newRow("target cut at the first )")
            << u"[a](https://a.io/x(y)z)"_s << u":a -> https://a.io/x(y | :z)"_s;
        QTest::newRow("empty label")
            << u"[](https://a.io)"_s << u":[]( | :https:/^/^a.^io -> https://a.io | :)"_s;
        QTest::newRow("blank label")
            << u"[ ](https://a.io)"_s << u":[ ]( | :https:/^/^a.^io -> https://a.io | :)"_s;
        QTest::newRow("empty target") << u"[a]() x"_s << u":[a]() x"_s;
        QTest::newRow("markdown never closed")
            << u"[a](https://a.io"_s << u":[a]( | :https:/^/^a.^io -> https://a.io"_s;
        // The label reaches from the first "[" to the first "]", so it is "[a", and the outer "]"
        // remains as text.
        QTest::newRow("label up to the first ]")
            << u"[[a](https://a.io)]"_s << u":[a -> https://a.io | :]"_s;
        QTest::newRow("link inside bold and italic")
            << u"**[a](https://a.io)** *http://b.io*"_s
            << u"b:a -> https://a.io | :  | i:http:/^/^b.^io -> http://b.io"_s;
        // Inside a span the closing stars end the address, although in plain text an address
        // swallows stars, as the row with "**x**[y]" shows.
        QTest::newRow("address ends at the span's end")
            << u"**http://a.io** x"_s << u"b:http:/^/^a.^io -> http://a.io | : x"_s;
        QTest::newRow("right to left and emoji")
            << u"שלום **עולם** 👍🏽 *‏مرحبا*"_s
            << u":שלום  | b:עולם | : 👍🏽  | i:‏مرحبا"_s;
        // The expected text goes through the same replacement as describe() makes. Only U+200B is
        // changed; U+200D stays as it is on both sides.
        QTest::newRow("zero-width characters are text")
            << u"\u200B*\u200Ba\u200D*"_s
            << u":\u200B | i:\u200Ba\u200D"_s.replace(QChar(0x200B), u'^');
        QTest::newRow("spaces and line breaks stay") << u" a\n b "_s << u": a\n b "_s;
    }
    void parsesRuns() {
        QFETCH(QString, text);
        QFETCH(QString, runs);
        QCOMPARE(describe(parseInline(text)), runs);
    }

    void checksLinkTargets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("isLink");
        QTest::newRow("https") << u"https://a.io/x?y=1"_s << true;
        QTest::newRow("capital http") << u"HTTP://A.IO"_s << true;
        QTest::newRow("with port") << u"http://127.0.0.1:8787/"_s << true;
        // A scheme is not enough: this row and the next have no host, the second only a path.
        QTest::newRow("no host") << u"https://"_s << false;
        QTest::newRow("path only") << u"http:/x"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("mailto") << u"mailto:a@b.io"_s << false;
        QTest::newRow("no scheme") << u"a.io"_s << false;
        // Ports end at 65535, so this address is malformed in spite of its scheme and host.
        QTest::newRow("bad port") << u"http://a.io:99999999/"_s << false;
    }
    void checksLinkTargets() {
        QFETCH(QString, target);
        QFETCH(bool, isLink);
        QCOMPARE(isHttpUrl(target), isLink);
    }

    void breaksAddressesAfterSeparators() {
        // The break comes after the separator, never before it, so a wrapped line ends with the
        // mark. Text with no separators comes back unchanged.
        QCOMPARE(breakableUrl(u"a/b.c-d_e?f&g=h"_s),
                 u"a/\u200Bb.\u200Bc-\u200Bd_\u200Be?\u200Bf&\u200Bg=\u200Bh"_s);
        QCOMPARE(breakableUrl(u"plain"_s), u"plain"_s);
    }
};

QTEST_MAIN(InlineMarkupTest)
#include "tst_inlinemarkup.moc"
