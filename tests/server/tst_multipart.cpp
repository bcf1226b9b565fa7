// The multipart parser, Range headers and file-name cleaning, as pure functions.
#include "http/ByteRange.h"
#include "http/MultipartParser.h"
#include "services/FileStore.h"

#include <QTest>

using namespace zelk::server;

// Feeds hand-written inputs to three pure functions and compares the results: multipart bodies and
// boundaries, Range headers against a 100-byte resource, and uploaded file names. Each test is a
// pair: the "_data" slot fills a table of named rows, then Qt Test runs the slot of the matching
// name once per row and QFETCH reads the columns by name. The rows share no state, so one can be
// added or dropped without touching the others.
class MultipartTest : public QObject {
    Q_OBJECT

private slots:
    void boundary_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("boundary");
        QTest::newRow("plain") << QByteArray("multipart/form-data; boundary=abc123")
                               << QByteArray("abc123");
        // Inside quotes a semicolon belongs to the value and does not end the parameter, and the
        // quotes themselves are dropped.
        QTest::newRow("quoted") << QByteArray("multipart/form-data; boundary=\"a b;c\"")
                                << QByteArray("a b;c");
        // Both the media type and the parameter name match in any letter case, and a parameter
        // ahead of the boundary is skipped.
        QTest::newRow("case") << QByteArray("Multipart/Form-Data; charset=x; Boundary=zz")
                              << QByteArray("zz");
        QTest::newRow("json") << QByteArray("application/json") << QByteArray();
        QTest::newRow("no boundary") << QByteArray("multipart/form-data") << QByteArray();
        QTest::newRow("empty boundary")
            << QByteArray("multipart/form-data; boundary=") << QByteArray();
    }

    void boundary() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, boundary);
        // value_or turns "no boundary" into empty bytes, which is what the rows without a usable
        // boundary expect.
        QCOMPARE(MultipartParser::boundaryOf(contentType).value_or(QByteArray()), boundary);
    }

    void wellFormedBodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("fileNames");
        QTest::addColumn<QList<QByteArray>>("data");

        // The data has a line that starts with two dashes but not with "--XX", so it must stay in
        // the part. The CRLF before the closing delimiter belongs to the delimiter and is not in
        // the expected data.
        QTest::newRow("one file") << QByteArray(
                                         "--XX\r\nContent-Disposition: form-data; name=\"file\"; "
                                         "filename=\"a b.png\"\r\nContent-Type: image/png\r\n\r\n"
                                         "\x89PNG\r\n--not-a-boundary\r\n--XX--\r\n")
                                  << QStringList{"file"} << QStringList{"a b.png"}
                                  << QList<QByteArray>{"\x89PNG\r\n--not-a-boundary"};
        // Covers text before the first delimiter, an unquoted name, a lower-case header name, a
        // part with no data and a closing delimiter without a final CRLF.
        QTest::newRow("preamble and two parts")
            << QByteArray(
                   "ignored\r\n--XX\r\nContent-Disposition: form-data; name=note\r\n\r\nhi\r\n"
                   "--XX\r\ncontent-disposition: form-data; name=\"file\"; "
                   "filename=\"x.txt\"\r\n\r\n\r\n--XX--")
            << QStringList{"note", "file"} << QStringList{"", "x.txt"}
            << QList<QByteArray>{"hi", ""};
        // When both forms are given, filename* wins over filename. Its percent escapes are UTF-8
        // bytes: %D1%84 is "ф" and %D0%BE is "о".
        QTest::newRow("utf-8 extended name")
            << QByteArray(
                   "--XX\r\nContent-Disposition: form-data; name=\"file\"; filename=\"fallback\"; "
                   "filename*=UTF-8''%D1%84%D0%BE%D1%82%D0%BE.jpg\r\n\r\nJ\r\n--XX--\r\n")
            << QStringList{"file"} << QStringList{"фото.jpg"} << QList<QByteArray>{"J"};
        QTest::newRow("escaped quote")
            << QByteArray("--XX\r\nContent-Disposition: form-data; name=\"file\"; "
                          "filename=\"say \\\"hi\\\".txt\"\r\n\r\nq\r\n--XX--")
            << QStringList{"file"} << QStringList{"say \"hi\".txt"} << QList<QByteArray>{"q"};
    }

    void wellFormedBodies() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(QStringList, fileNames);
        QFETCH(QList<QByteArray>, data);
        const auto parts = MultipartParser::parse(body, "XX");
        QVERIFY(parts);
        // A failed QCOMPARE leaves the function, so the loop below never indexes past a shorter
        // list. The three lists of a row need the same length.
        QCOMPARE(parts->size(), names.size());
        for (qsizetype i = 0; i < parts->size(); ++i) {
            QCOMPARE(parts->at(i).name, names[i]);
            // A part without a file name, such as "note" in the second row, compares as an empty
            // string.
            QCOMPARE(parts->at(i).fileName.value_or(QString()), fileNames[i]);
            QCOMPARE(parts->at(i).data, data[i]);
        }
    }

    void malformedBodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no delimiter") << QByteArray("just text");
        QTest::newRow("never closed")
            << QByteArray("--XX\r\nContent-Disposition: form-data; name=\"file\"\r\n\r\ndata");
        // Only one CRLF follows the header line, so the blank line that ends the headers never
        // comes.
        QTest::newRow("no header end")
            << QByteArray("--XX\r\nContent-Disposition: form-data\r\n--XX--");
        QTest::newRow("no disposition")
            << QByteArray("--XX\r\nContent-Type: text/plain\r\n\r\nx\r\n--XX--");
        // After a delimiter only a line end or the closing "--" may follow here, so "--XXjunk"
        // does not open a part.
        QTest::newRow("garbage after delimiter") << QByteArray("--XXjunk\r\n\r\n--XX--");
    }

    void malformedBodies() {
        QFETCH(QByteArray, body);
        QVERIFY(!MultipartParser::parse(body, "XX"));
    }

    void ranges_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        const int whole = int(ByteRange::Kind::Whole);
        const int partial = int(ByteRange::Kind::Partial);
        const int unsatisfiable = int(ByteRange::Kind::Unsatisfiable);
        // The resource has 100 bytes.
        QTest::newRow("none") << QByteArray() << whole << 0LL << 0LL;
        QTest::newRow("closed") << QByteArray("bytes=10-19") << partial << 10LL << 19LL;
        // An open range runs to the last byte: with 100 bytes that is 99, as both ends are
        // inclusive.
        QTest::newRow("open") << QByteArray("bytes=90-") << partial << 90LL << 99LL;
        // A suffix counts from the end: 100 - 5 = 95 is the first byte.
        QTest::newRow("suffix") << QByteArray("bytes=-5") << partial << 95LL << 99LL;
        // A suffix of 500 is cut to the 100 bytes there are, so the range starts at 0 but is still
        // Partial.
        QTest::newRow("suffix longer than file")
            << QByteArray("bytes=-500") << partial << 0LL << 99LL;
        QTest::newRow("end past size") << QByteArray("bytes=50-1000") << partial << 50LL << 99LL;
        // Offset 100 is one past the last byte, 99, so there is nothing to send.
        QTest::newRow("start past size") << QByteArray("bytes=100-") << unsatisfiable << 0LL << 0LL;
        QTest::newRow("zero suffix") << QByteArray("bytes=-0") << unsatisfiable << 0LL << 0LL;
        // This row and the ones below are headers the parser does not accept as a single byte
        // range. They give Whole, as if no header had come, and not Unsatisfiable.
        QTest::newRow("reversed") << QByteArray("bytes=20-10") << whole << 0LL << 0LL;
        QTest::newRow("several") << QByteArray("bytes=0-1,5-6") << whole << 0LL << 0LL;
        QTest::newRow("other unit") << QByteArray("items=0-1") << whole << 0LL << 0LL;
        // A general number parser may read "+1" as 1; here a sign makes the header invalid.
        QTest::newRow("signed") << QByteArray("bytes=+1-2") << whole << 0LL << 0LL;
    }

    void ranges() {
        QFETCH(QByteArray, header);
        QFETCH(int, kind);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        const ByteRange range = ByteRange::fromHeader(header, 100);
        QCOMPARE(int(range.kind), kind);
        // first and last have a meaning only for Partial, so the zeros in the other rows are not
        // compared.
        if (range.kind == ByteRange::Kind::Partial) {
            QCOMPARE(range.first, first);
            QCOMPARE(range.last, last);
        }
    }

    void cleanFileNames_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "фото 1.jpg"
                               << "фото 1.jpg";
        QTest::newRow("unix path") << "../../etc/passwd"
                                   << "passwd";
        // Backslashes separate folders too, whatever platform the test runs on.
        QTest::newRow("windows path") << "C:\\Users\\x\\doc.pdf"
                                      << "doc.pdf";
        QTest::newRow("control characters") << "a\nb\tc.txt"
                                            << "abc.txt";
        // U+202E makes the text after it display backwards, so this name would look like
        // "invoiceexe.jpg". The character is removed and the real extension shows again.
        QTest::newRow("right-to-left override") << "invoice\u202Egpj.exe"
                                                << "invoicegpj.exe";
        QTest::newRow("isolates and marks") << "\u2067a\u200Fb\u2069\u061C.txt"
                                            << "ab.txt";
        // Nothing usable is left of this name, so the fallback "file" is stored, as for an empty
        // one.
        QTest::newRow("dots") << ".."
                              << "file";
        QTest::newRow("empty") << ""
                               << "file";
    }

    void cleanFileNames() {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        QCOMPARE(FileStore::cleanFileName(given), stored);
    }
};

QTEST_GUILESS_MAIN(MultipartTest)
#include "tst_multipart.moc"
