// Picked files' types and the preparation every video passes through before its upload.
#include "support/AwaitTask.h"

#include "media/LocalFiles.h"
#include "media/MimeTypes.h"
#include "media/VideoUpload.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace Qt::StringLiterals;

class VideoUploadTest : public QObject {
    Q_OBJECT

private slots:
    // Rows cover letter case, the fallback for unknown or missing extensions, and the rule that an
    // explicitly given extension, with or without its dot, beats the one in the name.
    void guessMimeType_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension"); // "-" for none given
        QTest::addColumn<QString>("expected");
        QTest::newRow("capital JPG") << u"Photo.JPG"_s << u"-"_s << u"image/jpeg"_s;
        QTest::newRow("jpeg") << u"a.jpeg"_s << u"-"_s << u"image/jpeg"_s;
        QTest::newRow("png") << u"a.png"_s << u"-"_s << u"image/png"_s;
        QTest::newRow("gif") << u"a.gif"_s << u"-"_s << u"image/gif"_s;
        QTest::newRow("webp") << u"a.webp"_s << u"-"_s << u"image/webp"_s;
        QTest::newRow("heic") << u"a.HEIC"_s << u"-"_s << u"image/heic"_s;
        QTest::newRow("pdf") << u"a.pdf"_s << u"-"_s << u"application/pdf"_s;
        QTest::newRow("txt") << u"a.txt"_s << u"-"_s << u"text/plain"_s;
        QTest::newRow("json") << u"a.json"_s << u"-"_s << u"application/json"_s;
        QTest::newRow("mp4") << u"a.mp4"_s << u"-"_s << u"video/mp4"_s;
        QTest::newRow("m4v") << u"a.m4v"_s << u"-"_s << u"video/mp4"_s;
        QTest::newRow("mov") << u"a.mov"_s << u"-"_s << u"video/quicktime"_s;
        QTest::newRow("qt") << u"a.qt"_s << u"-"_s << u"video/quicktime"_s;
        QTest::newRow("webm") << u"a.webm"_s << u"-"_s << u"video/webm"_s;
        QTest::newRow("zip") << u"a.zip"_s << u"-"_s << u"application/zip"_s;
        QTest::newRow("no dot") << u"report"_s << u"-"_s << u"application/octet-stream"_s;
        QTest::newRow("unknown") << u"song.ogg"_s << u"-"_s << u"application/octet-stream"_s;
        // For "a.png.txt" the part after the last dot decides, so the result is text and not an
        // image.
        QTest::newRow("last dot counts") << u"a.png.txt"_s << u"-"_s << u"text/plain"_s;
        QTest::newRow("given extension wins") << u"a.bin"_s << u"PNG"_s << u"image/png"_s;
        QTest::newRow("given with its dot") << u"a"_s << u".pdf"_s << u"application/pdf"_s;
    }
    void guessMimeType() {
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        // The dash stands for an absent argument. An empty string could not play that part, as it
        // would be an extension that was given but empty.
        const auto given = extension == "-"_L1 ? std::nullopt : std::optional(extension);
        QCOMPARE(zelk::guessMimeType(fileName, given), expected);
    }

    void guessVideoMime_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capital MOV") << u"CLIP.MOV"_s << u"video/quicktime"_s;
        QTest::newRow("webm") << u"a.WebM"_s << u"video/webm"_s;
        QTest::newRow("mp4") << u"a.mp4"_s << u"video/mp4"_s;
        // Unlike guessMimeType, which answers application/octet-stream for what it does not know,
        // the video guess falls back to video/mp4, even for an empty name.
        QTest::newRow("anything else") << u"a.avi"_s << u"video/mp4"_s;
        QTest::newRow("no name") << QString() << u"video/mp4"_s;
    }
    void guessVideoMime() {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        QCOMPARE(videoupload::guessVideoMime(fileName), expected);
    }

    // Surrounding whitespace goes, and file addresses become decoded local paths, while web
    // addresses and relative paths come back as they are. Spaces inside a path must survive, as in
    // "/tmp/a b.mp4".
    void localFilePath_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain path trimmed") << u"  /tmp/a b.mp4 \n"_s << u"/tmp/a b.mp4"_s;
        QTest::newRow("file address") << u"file:///tmp/clip.mov"_s << u"/tmp/clip.mov"_s;
        QTest::newRow("encoded file address")
            << u" file:///tmp/my%20clip.mov"_s << u"/tmp/my clip.mov"_s;
        QTest::newRow("web address stays") << u"https://x/a.mp4"_s << u"https://x/a.mp4"_s;
        QTest::newRow("relative path stays") << u"clips/a.mp4"_s << u"clips/a.mp4"_s;
        // Whitespace alone trims down to nothing; QCOMPARE treats null and empty strings as equal,
        // so either result passes.
        QTest::newRow("empty") << u"   "_s << QString();
    }
    void localFilePath() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(videoupload::localFilePath(text), expected);
    }

    // Covers two calls on one file: the first leaves the type to be guessed and passes a file
    // address, the second gives the type and a plain path.
    void readsTheFileUnchangedWithTheGivenOrGuessedType() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"clip one.MOV"_s);
        // The pattern repeats every 251 bytes, as 31 and 251 share no factor. Blocks of a power of
        // two in size therefore never line up with it, and a chunk that was lost, repeated or
        // swapped would show in the comparison.
        QByteArray content(300'000, '\0');
        for (int i = 0; i < content.size(); ++i)
            content[i] = char(i * 31 % 251);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffered bytes to disk before the upload code opens the same path.
        file.close();

        // The empty type asks for a guess, here from the capital MOV extension. The leading space
        // and the file scheme must both be gone from the returned path, and the 7 must come back
        // as the duration.
        const OptimizedVideoUpload guessed = test::awaitValue(optimizeVideoForUpload(
            u"clip one.MOV"_s, QString(), u" "_s + QUrl::fromLocalFile(path).toString(), 7));
        QCOMPARE(guessed.bytes, content);
        QCOMPARE(guessed.mimeType, u"video/quicktime"_s);
        QCOMPARE(guessed.name, u"clip one.MOV"_s);
        QCOMPARE(guessed.path, path);
        QCOMPARE(guessed.durationSec, 7);

        // The given type wins although the extension would suggest video/quicktime, and the
        // omitted duration is reported as 0.
        const OptimizedVideoUpload given =
            test::awaitValue(optimizeVideoForUpload(u"clip.mov"_s, u"video/mp4"_s, path));
        QCOMPARE(given.mimeType, u"video/mp4"_s);
        QCOMPARE(given.durationSec, 0);
    }

    // One path does not exist and the other is a directory, which exists but cannot be read as a
    // file. Both must finish with a LocalFileFailure whose text names the path, so the caller gets
    // an answer instead of waiting forever.
    void unreadableFilesFail() {
        QTemporaryDir dir;
        for (const QString& path : {dir.filePath(u"gone.mp4"_s), dir.path()}) {
            const auto outcome =
                test::await(optimizeVideoForUpload(u"gone.mp4"_s, QString(), path));
            QVERIFY(outcome.finished);
            QVERIFY2(outcome.failure<LocalFileFailure>().has_value(), qPrintable(path));
            QVERIFY(outcome.failureText().contains(path));
        }
    }
};

// Awaiting the results needs a core application, but nothing here touches the GUI.
QTEST_GUILESS_MAIN(VideoUploadTest)
#include "tst_videoupload.moc"
