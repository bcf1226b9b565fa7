// Parsing formatted message text of 10 000, 100 000 and 1 000 000 characters: ordinary
// markup mixed with addresses, and the inputs that would make a naive token search
// quadratic (markup that never closes, a text of stars, brackets before one far "](").
// Then the whole preparation of a message for the view: the parse, the choice of format
// and the text shown in it.
#include "widgets/FormattedTextBuilder.h"
#include "widgets/InlineMarkup.h"

#include <QtTest>

using namespace zelk::markup;
using namespace Qt::StringLiterals;

namespace {

QString filled(const QString& piece, qsizetype length) {
    return piece.repeated(length / piece.size() + 1).left(length);
}

} // namespace

class InlineMarkupBenchmark : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        const QString mixed = u"Привет, **жирный** и *курсив* [ссылка](https://zelk.example/a?b=1) "
                              u"http://x.io/p_q-r.html?s=t&u=v. [нет] (x) ** * [a](ftp://f) "_s;
        for (const qsizetype length : {10'000, 100'000, 1'000'000}) {
            const QByteArray size = QByteArray::number(length / 1000) + "k";
            QTest::newRow("mixed " + size) << filled(mixed, length);
            QTest::newRow("unclosed markup " + size) << filled(u"[a *b **c "_s, length);
            QTest::newRow("stars " + size) << filled(u"*"_s, length);
            QTest::newRow("brackets then one link " + size)
                << filled(u"["_s, length - 20) + u"a](https://a.io)"_s;
            QTest::newRow("addresses " + size) << filled(u"https://a.io/x_y "_s, length);
        }
    }
    void parse() {
        QFETCH(QString, text);
        qsizetype runs = 0;
        QBENCHMARK {
            runs = parseInline(text).size();
        }
        QVERIFY(runs > 0);
    }

    void prepare_data() { parse_data(); }
    void prepare() {
        QFETCH(QString, text);
        qsizetype shown = 0;
        QBENCHMARK {
            zelk::FormattedTextBuilder builder;
            builder.setText(text);
            shown = builder.shownText().size();
        }
        QVERIFY(shown > 0);
    }
};

QTEST_MAIN(InlineMarkupBenchmark)
#include "bench_inline_markup.moc"
