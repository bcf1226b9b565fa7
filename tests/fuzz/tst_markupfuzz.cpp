// A deterministic fuzzer over the inline markup parser and its rich text: random texts built
// from markup pieces, addresses, escapes and mixed scripts, for a fixed number of rounds. The
// runs must show exactly the text's characters minus markup (in order), and the rich text
// must show exactly the runs: nothing of the message may act as markup.
#include "widgets/FormattedTextBuilder.h"
#include "widgets/InlineMarkup.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

#include <random>

using namespace zelk;
using namespace zelk::markup;
using namespace Qt::StringLiterals;

namespace {

constexpr int rounds = 6000;
// Bounds the text length, which keeps the quadratic reference parser affordable.
constexpr int maxPieces = 40;

// Pieces join into larger tokens: two single stars in a row make a bold marker, and a bracket, a
// word, the middle piece, an address and a closing parenthesis make a link. The emoji takes
// several UTF-16 units, so positions inside surrogate pairs occur too.
const QString pieces[] = {
    u"*"_s,       u"**"_s,       u"["_s,        u"]"_s,          u"("_s,        u")"_s,
    u"]("_s,      u" "_s,        u"\n"_s,       u"\t"_s,         u"a"_s,        u"word"_s,
    u"http://"_s, u"https://"_s, u"HTTPS://"_s, u"x.io"_s,       u"/p?q=1&r"_s, u".,!?;:"_s,
    u"<b>"_s,     u"</a>"_s,     u"&amp;"_s,    u"\""_s,         u"'"_s,        u"javascript:"_s,
    u"שלום"_s,    u"مرحبا"_s,    u"\u200F"_s,   u"\u200B"_s,     u"\u200D"_s,   u"👍🏽"_s,
    u"é"_s,       u"<br/>"_s,    u"&#60;"_s,    u"mailto:a@b"_s,
};

QString randomText(std::mt19937& random) {
    std::uniform_int_distribution<int> count(0, maxPieces);
    // The upper bound of this distribution is inclusive, hence the minus one. The count above may
    // be 0, so empty texts are tried as well.
    std::uniform_int_distribution<int> piece(0, int(std::size(pieces)) - 1);
    QString text;
    for (int n = count(random); n > 0; --n)
        text += pieces[piece(random)];
    return text;
}

QString withoutZeroWidthSpaces(QString text) {
    return text.remove(QChar(0x200B));
}

// The parsing rules read the plain way, searching afresh from every position (quadratic,
// fine for short texts): the fast parser must agree with it on every text.
class ReferenceParser {
public:
    // At each position a link is tried first, then bold or italic, then a bare address, and last
    // plain text. The inside of bold and italic is parsed recursively with the style added, so
    // styles nest. Neighbouring plain runs are left separate here, which is why the test passes
    // the result through merged().
    static QList<TextRun> parse(const QString& text, RunStyle style) {
        QList<TextRun> runs;
        qsizetype p = 0;
        while (p < text.size()) {
            if (text[p] == u'[') {
                const qsizetype c = text.indexOf(u']', p + 1);
                // The label must not be empty, and the bounds check has to come before text[c + 1]
                // is read.
                if (c > p + 1 && c + 1 < text.size() && text[c + 1] == u'(') {
                    const qsizetype e = text.indexOf(u')', c + 2);
                    const QString label = text.mid(p + 1, c - p - 1).trimmed();
                    const QString target = text.mid(c + 2, e - c - 2).trimmed();
                    if (e > c + 2 && !label.isEmpty() && isHttpUrl(target)) {
                        runs.append(linkSpan(label, target, style));
                        p = e + 1;
                        continue;
                    }
                }
            }
            // Being the first branch, this keeps a double star from being taken as an italic
            // opener. If it has no close, one star becomes plain and the second is looked at anew:
            // "**a*" gives a plain star and an italic "a".
            if (QStringView(text).sliced(p).startsWith(u"**")) {
                const qsizetype c = text.indexOf(u"**", p + 2);
                if (c > p + 2) {
                    runs += parse(text.mid(p + 2, c - p - 2), {true, style.italic});
                    p = c + 2;
                    continue;
                }
            } else if (text[p] == u'*') {
                const qsizetype g = italicClose(text, p + 1);
                if (g > p + 1) {
                    runs += parse(text.mid(p + 1, g - p - 1), {style.bold, true});
                    p = g + 1;
                    continue;
                }
            }
            const QRegularExpressionMatch address = addressAt(text, p);
            if (address.hasMatch()) {
                const AutoUrl url = trimAutoUrl(address.captured());
                runs.append(linkSpan(breakableUrl(url.url), url.url, style));
                if (!url.trailing.isEmpty())
                    runs.append(TextRun{url.trailing, style, {}});
                // Skips the whole match, including the trailing part already appended as plain
                // text, so that part is not searched for markup again.
                p = address.capturedEnd();
                continue;
            }
            // Searching from p + 1 guarantees progress: a token that opened nothing is consumed as
            // at least one plain character.
            const qsizetype next = nextTokenStart(text, p + 1);
            runs.append(TextRun{text.mid(p, next - p), style, {}});
            p = next;
        }
        return runs;
    }

private:
    static const QRegularExpression& addressPattern() {
        static const QRegularExpression pattern(u"(https?:\\/\\/[^\\s]+)"_s,
                                                QRegularExpression::CaseInsensitiveOption);
        return pattern;
    }

    // Anchored, so that a position inside a surrogate pair (where an unanchored search would
    // start) is never handed to the regular expression.
    static QRegularExpressionMatch addressAt(const QString& text, qsizetype at) {
        return addressPattern().match(text, at, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
    }

    // Finds the next single star and steps over double ones as pairs: in "a**b*" from 0 it skips
    // positions 1 and 2 and returns 4. A result of -1 fails the caller's comparison.
    static qsizetype italicClose(const QString& text, qsizetype q) {
        while (q < text.size()) {
            const qsizetype g = text.indexOf(u'*', q);
            if (g < 0)
                return -1;
            if (!QStringView(text).sliced(g).startsWith(u"**"))
                return g;
            q = g + 2;
        }
        return -1;
    }

    // Returns the nearest possible start of markup or of an address, or the text's size if there
    // is neither. The check for the letter h keeps the regular expression from being run at every
    // position.
    static qsizetype nextTokenStart(const QString& text, qsizetype from) {
        qsizetype smallest = text.size();
        for (const QString& token : {u"["_s, u"**"_s, u"*"_s}) {
            const qsizetype at = text.indexOf(token, from);
            if (at >= 0)
                smallest = std::min(smallest, at);
        }
        for (qsizetype at = from; at <= smallest && at < text.size(); ++at) {
            if (text[at].toLower() == u'h' && addressAt(text, at).hasMatch())
                return at;
        }
        return smallest;
    }
};

// Neighbouring plain runs in one style as one.
QList<TextRun> merged(const QList<TextRun>& runs) {
    QList<TextRun> result;
    for (const TextRun& run : runs) {
        // Links stay apart even when adjacent, as each carries its own target.
        if (!result.isEmpty() && !run.isLink() && !result.last().isLink() &&
            result.last().style == run.style)
            result.last().text += run.text;
        else
            result.append(run);
    }
    return result;
}

// Takes the earliest match for each character and moves past it, so a repeated character needs its
// own occurrence: "aa" is not found in "ab".
bool isSubsequence(const QString& shown, const QString& text) {
    qsizetype at = 0;
    for (const QChar c : shown) {
        at = text.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

class MarkupFuzzTest : public QObject {
    Q_OBJECT
private slots:
    void runsShowTheTextAndRichTextShowsTheRuns() {
        std::mt19937 random(20261216);
        QTextDocument document;
        for (int round = 0; round < rounds; ++round) {
            const QString text = randomText(random);
            const QList<TextRun> runs = parseInline(text);
            QVERIFY2(runs == merged(ReferenceParser::parse(text, {})), qPrintable(text));
            QString shown;
            for (const TextRun& run : runs) {
                QVERIFY2(!run.text.isEmpty(), qPrintable(text));
                if (run.isLink()) {
                    // The pieces include other schemes, such as mailto, which must never end up as
                    // a link target.
                    QVERIFY2(run.linkTarget.startsWith(u"http", Qt::CaseInsensitive),
                             qPrintable(text));
                    QVERIFY2(!run.linkTarget.contains(u' '), qPrintable(text));
                }
                shown += run.text;
            }
            // Link text goes through breakableUrl and the pieces contain U+200B themselves, so
            // zero width spaces are dropped on both sides before comparing.
            QVERIFY2(isSubsequence(withoutZeroWidthSpaces(shown), withoutZeroWidthSpaces(text)),
                     qPrintable(text));
            // With no star, bracket or address start, no parsing rule can apply, so the stronger
            // demand of exact equality holds.
            if (!text.contains(u'*') && !text.contains(u'[') &&
                !text.contains(u"http", Qt::CaseInsensitive))
                QCOMPARE(shown, text);

            // Reading the HTML back as plain text shows whether everything was escaped: a "<b>"
            // typed in the message must come out as those three characters, not as bold.
            document.setHtml(FormattedTextBuilder::toRichText(runs, Qt::red));
            QCOMPARE(document.toPlainText(), shown);
        }
    }
};

// QTextDocument works with fonts, so this test needs a GUI application object.
QTEST_MAIN(MarkupFuzzTest)
#include "tst_markupfuzz.moc"
