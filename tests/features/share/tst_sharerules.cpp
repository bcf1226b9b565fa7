/*
 * Checks the share functions by their results alone, without a window, a server or real files.
 * Most tests are tables: Qt Test first runs the method ending in _data to fill the rows, then runs
 * its namesake once per row. That method fetches the inputs by column name and compares the result
 * with the expected column, so the names in QFETCH and QTEST must match those given to addColumn.
 * The functions that work on whole lists or on names are checked together in textsAndLabels.
 */
#include "api/RequestFailure.h"
#include "features/share/ShareRules.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

using T = SharedItemType;

// How the share screen names, types and words what it sends.
class ShareRulesTest : public QObject {
    Q_OBJECT

private slots:
    // A last path segment with an extension is kept as it is. Otherwise the whole name is replaced
    // by a generated one, whose extension follows the item's type.
    void fileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<SharedItemType>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain path") << u"/home/u/Отпуск.JPG"_s << T::Image << u"Отпуск.JPG"_s;
        // The spaces around the address are dropped and %20 is decoded to a space.
        QTest::newRow("file address")
            << u" file:///home/u/my%20notes.pdf "_s << T::File << u"my notes.pdf"_s;
        QTest::newRow("picture without extension")
            << u"/tmp/photo"_s << T::Image << u"zelk-share-1700000000000.jpg"_s;
        QTest::newRow("video") << u"/tmp/clip"_s << T::Video << u"zelk-share-1700000000000.mp4"_s;
        QTest::newRow("file") << u"/tmp/data"_s << T::File << u"zelk-share-1700000000000.bin"_s;
        // A segment that is only a dot has no extension, so it gets a generated name too.
        QTest::newRow("a dot alone") << u"/tmp/."_s << T::Text << u"zelk-share-1700000000000.txt"_s;
        // Nothing follows the last slash, so there is no name to keep. Links share the txt
        // extension with texts.
        QTest::newRow("trailing slash")
            << u"/tmp/x/"_s << T::Url << u"zelk-share-1700000000000.txt"_s;
    }
    void fileName() {
        QFETCH(QString, path);
        QFETCH(SharedItemType, type);
        // The number is passed in and reappears in the generated names, so the expected text does
        // not depend on the clock.
        QTEST(share::fileName(path, type, 1700000000000), "name");
    }

    // The extension is compared without regard to case, and the item's type supplies the fallback
    // when the extension is not recognised.
    void guessMimeType_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<SharedItemType>("type");
        QTest::addColumn<QString>("mimeType");
        QTest::newRow("png") << u"A.PNG"_s << T::Image << u"image/png"_s;
        QTest::newRow("webp") << u"a.webp"_s << T::Image << u"image/webp"_s;
        QTest::newRow("heic") << u"a.heic"_s << T::Image << u"image/heic"_s;
        // An unlisted picture extension falls back to image/jpeg, so a gif is sent under that
        // type.
        QTest::newRow("other picture") << u"a.gif"_s << T::Image << u"image/jpeg"_s;
        QTest::newRow("mov") << u"a.MOV"_s << T::Video << u"video/quicktime"_s;
        QTest::newRow("webm") << u"a.webm"_s << T::Video << u"video/webm"_s;
        QTest::newRow("other video") << u"a.avi"_s << T::Video << u"video/mp4"_s;
        QTest::newRow("pdf") << u"a.pdf"_s << T::File << u"application/pdf"_s;
        QTest::newRow("txt") << u"a.txt"_s << T::Url << u"text/plain"_s;
        // The type matters as well as the extension: the same png gives image/png as a picture but
        // the general binary type as a file.
        QTest::newRow("png as a file") << u"a.png"_s << T::File << u"application/octet-stream"_s;
    }
    void guessMimeType() {
        QFETCH(QString, name);
        QFETCH(SharedItemType, type);
        QTEST(share::guessMimeType(name, type), "mimeType");
    }

    // Exceptions are held as exception_ptr, so one column can carry failures of different classes.
    void friendlyShareError_data() {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("text");
        const QString tooLarge =
            u"Файл слишком большой. Попробуем ужать видео перед отправкой в следующем шаге."_s;
        // Two routes lead to the same wording: a response with status 413, and an exception whose
        // text is file_too_large.
        QTest::newRow("413") << std::make_exception_ptr(RequestFailure(
                                    RequestFailure::Kind::BadResponse, u"status 413"_s, 413))
                             << tooLarge;
        QTest::newRow("file_too_large")
            << std::make_exception_ptr(std::runtime_error("file_too_large")) << tooLarge;
        QTest::newRow("nothing read")
            << std::make_exception_ptr(std::runtime_error("Не удалось прочитать выбранные файлы"))
            << u"Не удалось отправить: Не удалось прочитать выбранные файлы"_s;
        // Any other text, as in these last two rows, is shown unchanged after the prefix.
        QTest::newRow("other") << std::make_exception_ptr(std::runtime_error("connection refused"))
                               << u"Не удалось отправить: connection refused"_s;
    }
    void friendlyShareError() {
        QFETCH(std::exception_ptr, failure);
        QTEST(share::friendlyShareError(failure), "text");
    }

    void durationSec_data() {
        QTest::addColumn<std::optional<qint64>>("milliseconds");
        QTest::addColumn<int>("seconds");
        QTest::newRow("none") << std::optional<qint64>() << 0;
        // 1500 ms is 1.5 s and rounds up to 2, while 400 ms rounds down to 0.
        QTest::newRow("half up") << std::optional<qint64>(1500) << 2;
        QTest::newRow("under half") << std::optional<qint64>(400) << 0;
        QTest::newRow("negative") << std::optional<qint64>(-5000) << 0;
        // 90,000,000 ms is 90,000 s, which is cut to the 86,400 s of one day. A negative length
        // becomes 0, like a missing one.
        QTest::newRow("over a day") << std::optional<qint64>(90'000'000) << 86400;
    }
    void durationSec() {
        QFETCH(std::optional<qint64>, milliseconds);
        QTEST(share::durationSec(milliseconds), "seconds");
    }

    void textsAndLabels() {
        const QList<SharedItem> items{
            {.path = u"/a.png"_s, .type = T::Image},
            {.path = u"  https://zelk.app  "_s, .type = T::Url},
            {.path = u"   "_s, .type = T::Text},
            {.path = u"Привет"_s, .type = T::Text},
        };
        // Links and texts are trimmed and joined by line breaks; the picture and the blank text
        // add nothing. With true the comment is left out of the text, with false it becomes the
        // last line.
        QCOMPARE(share::textMessage(items, u"Смотри"_s, true), u"https://zelk.app\nПривет"_s);
        QCOMPARE(share::textMessage(items.mid(1), u"Смотри"_s, false),
                 u"https://zelk.app\nПривет\nСмотри"_s);
        // A picture alone leaves no text at all, so the result is empty.
        QCOMPARE(share::textMessage(items.mid(0, 1), {}, true), QString());
        // One label per item, in order and without merging repeats; the blank text is counted too.
        QCOMPARE(share::itemKinds(items), u"Фото · Ссылка · Текст · Текст"_s);
        QCOMPARE(share::initials(u"   "_s), u"?"_s);
        // Two words give the first letter of each, a single word gives its first two letters, both
        // in capitals. A blank name gives a question mark.
        QCOMPARE(share::initials(u"борис кузнецов"_s), u"БК"_s);
        QCOMPARE(share::initials(u"zelk"_s), u"ZE"_s);
    }
};

} // namespace zelk

// Q_DECLARE_METATYPE has to stand at global scope, which is why these lines are outside the
// namespace and use full names.
Q_DECLARE_METATYPE(zelk::SharedItemType)
Q_DECLARE_METATYPE(std::exception_ptr)
QTEST_GUILESS_MAIN(zelk::ShareRulesTest)
#include "tst_sharerules.moc"
