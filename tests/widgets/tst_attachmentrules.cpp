// The rules attachment views share: media addresses, short texts, safe names for saved
// pictures, which audio plays from the service's converted copy, and the icons the views name.
#include "widgets/LineIcon.h"
#include "widgets/attachments/AttachmentTexts.h"
#include "widgets/attachments/AudioFormatRules.h"
#include "widgets/attachments/MediaHref.h"
#include "widgets/attachments/SafeAttachmentFileName.h"

#include <QPainterPath>
#include <QTest>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {
const QString origin = u"https://zelk.example:8443"_s;
}

class AttachmentRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Every icon an attachment view names is drawn: play and pause filled, the rest as lines.
    void attachmentIcons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("filled");
        for (const char* name : {"photo", "videocam", "audio", "file", "brokenImage",
                                 "imageNotSupported", "error", "openInNew", "download", "close"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
        QTest::newRow("play") << u"play"_s << true;
        QTest::newRow("pause") << u"pause"_s << true;
    }
    void attachmentIcons() {
        QFETCH(QString, name);
        QFETCH(bool, filled);
        QCOMPARE(LineIcon::solid(name).isEmpty(), !filled);
        QCOMPARE(LineIcon::outline(name).isEmpty(), filled);
    }

    void webOriginDropsThePath() {
        QCOMPARE(mediahref::webOrigin(QUrl(u"http://127.0.0.1:8787/"_s)),
                 u"http://127.0.0.1:8787"_s);
        QCOMPARE(mediahref::webOrigin(QUrl(u"https://user:pw@zelk.example/api"_s)),
                 u"https://zelk.example"_s);
    }

    void resolveMediaHref_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << u"  "_s << QString();
        QTest::newRow("service path") << u"/media/a.jpg"_s << origin + u"/media/a.jpg"_s;
        QTest::newRow("bare path") << u" media/a.jpg "_s << origin + u"/media/a.jpg"_s;
        QTest::newRow("https") << u"https://cdn.x/a.jpg"_s << u"https://cdn.x/a.jpg"_s;
        QTest::newRow("http") << u"http://x/a.jpg"_s << u"http://x/a.jpg"_s;
        QTest::newRow("data") << u"data:image/png;base64,AA"_s << u"data:image/png;base64,AA"_s;
        QTest::newRow("blob") << u"blob:abc"_s << u"blob:abc"_s;
        QTest::newRow("private") << u"/private/var/x.jpg"_s << u"/private/var/x.jpg"_s;
        QTest::newRow("file") << u"file:///tmp/x.jpg"_s << u"file:///tmp/x.jpg"_s;
        // Only the two local forms are local: any other absolute path is the service's.
        QTest::newRow("tmp path") << u"/tmp/x.jpg"_s << origin + u"/tmp/x.jpg"_s;
    }
    void resolveMediaHref() {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(mediahref::resolveMediaHref(address, origin), expected);
    }

    void formatDuration_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << u"0:00"_s;
        QTest::newRow("7 s") << qint64(7) << u"0:07"_s;
        QTest::newRow("minute") << qint64(60) << u"1:00"_s;
        QTest::newRow("185 s") << qint64(185) << u"3:05"_s;
        QTest::newRow("no hours") << qint64(3725) << u"62:05"_s;
        QTest::newRow("negative") << qint64(-5) << u"0:00"_s;
    }
    void formatDuration() {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QCOMPARE(attachmenttext::formatDuration(seconds), expected);
    }

    void sizeText_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << qint64(0) << QString();
        QTest::newRow("negative") << qint64(-1) << QString();
        QTest::newRow("one byte") << qint64(1) << u"1 KB"_s;
        QTest::newRow("exactly 1 KiB") << qint64(1024) << u"1 KB"_s;
        QTest::newRow("just over") << qint64(1025) << u"2 KB"_s;
        QTest::newRow("5 MB") << qint64(5 * 1024 * 1024) << u"5120 KB"_s;
    }
    void sizeText() {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(attachmenttext::sizeText(bytes), expected);
    }

    void joinPartsSkipsEmptyOnes() {
        QCOMPARE(attachmenttext::joinParts({u"image/png"_s, QString(), u"2 KB"_s}),
                 u"image/png · 2 KB"_s);
        QCOMPARE(attachmenttext::joinParts({QString(), QString()}), QString());
    }

    void safeAttachmentFileName_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folders and colon") << u"a/b:c"_s << u"image/png"_s << u"b_c.png"_s;
        QTest::newRow("empty heif") << QString() << u"image/heif"_s << u"zelk-image.heic"_s;
        QTest::newRow("backslash folders")
            << u"C:\\Users\\x\\photo.jpg"_s << u"image/jpeg"_s << u"photo.jpg"_s;
        QTest::newRow("parent folder") << u"../../.ssh/id"_s << u"image/gif"_s << u"id.gif"_s;
        QTest::newRow("dots only") << u".."_s << u"image/webp"_s << u"zelk-image.webp"_s;
        QTest::newRow("trailing slash") << u"pics/"_s << u"image/png"_s << u"zelk-image.png"_s;
        QTest::newRow("control characters")
            << u"a\u0001b\nc.png"_s << u"image/png"_s << u"a_b_c.png"_s;
        QTest::newRow("forbidden characters")
            << u"<x>|\"y\"?*.png"_s << u"image/png"_s << u"_x___y___.png"_s;
        QTest::newRow("spaces collapse") << u"  my    cat  "_s << u"IMAGE/PNG"_s << u"my cat.png"_s;
        QTest::newRow("unknown type") << u"cat"_s << u"application/x"_s << u"cat.jpg"_s;
        QTest::newRow("name with dot is final") << u"cat.v2"_s << u"image/png"_s << u"cat.v2"_s;
    }
    void safeAttachmentFileName() {
        QFETCH(QString, fileName);
        QFETCH(QString, mimeType);
        QFETCH(QString, expected);
        QCOMPARE(zelk::safeAttachmentFileName(fileName, mimeType), expected);
    }

    void compatibleAudio_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<bool>("needsCopy");
        QTest::addColumn<QString>("playbackType"); // "-" for none
        QTest::newRow("webm by type")
            << u"https://s/media/f/v-voice"_s << u"audio/webm"_s << true << u"audio/webm"_s;
        QTest::newRow("ogg by type")
            << u"/tmp/v"_s << u"audio/ogg; codecs=opus"_s << true << u"audio/ogg; codecs=opus"_s;
        QTest::newRow("opus by name") << u"file:///tmp/v.OPUS"_s << QString() << true << u"-"_s;
        QTest::newRow("webm by name")
            << u"https://s/m/v.webm?x=1"_s << u"application/x"_s << true << u"application/x"_s;
        QTest::newRow("m4a always plays")
            << u"https://s/media/f/v.m4a"_s << u"audio/ogg"_s << false << u"audio/mp4"_s;
        QTest::newRow("mp3") << u"/tmp/a.mp3"_s << u"audio/webm"_s << false << u"audio/webm"_s;
        QTest::newRow("wav") << u"/tmp/a.wav"_s << u"audio/ogg"_s << false << u"audio/ogg"_s;
        QTest::newRow("aac") << u"/tmp/a.AAC"_s << QString() << false << u"audio/mp4"_s;
        QTest::newRow("converted copy") << u"https://s/media/compatible-audio/v.ogg"_s
                                        << u"audio/ogg"_s << false << u"audio/mp4"_s;
        QTest::newRow("plain mpeg")
            << u"https://s/a"_s << u"audio/mpeg"_s << false << u"audio/mpeg"_s;
    }
    void compatibleAudio() {
        QFETCH(QString, source);
        QFETCH(QString, mimeType);
        QFETCH(bool, needsCopy);
        QFETCH(QString, playbackType);
        QCOMPARE(audioformat::needsCompatibleCopy(source, mimeType), needsCopy);
        QCOMPARE(audioformat::playbackMimeType(source, mimeType).value_or(u"-"_s), playbackType);
    }

    void compatibleAudioHref() {
        QCOMPARE(audioformat::compatibleAudioHref(u"https://s/media/ab12/ab12-my%20voice.webm"_s,
                                                  u"audio/webm"_s, origin),
                 origin + u"/media/compatible-audio/ab12-my%20voice.webm"_s);
        // Local files, formats that play and addresses without a last segment have none.
        QCOMPARE(audioformat::compatibleAudioHref(u"file:///tmp/v.ogg"_s, u"audio/ogg"_s, origin),
                 std::nullopt);
        QCOMPARE(audioformat::compatibleAudioHref(u"https://s/v.m4a"_s, u"audio/ogg"_s, origin),
                 std::nullopt);
        QCOMPARE(audioformat::compatibleAudioHref(u"https://s/media/"_s, u"audio/ogg"_s, origin),
                 std::nullopt);
    }
};

QTEST_GUILESS_MAIN(AttachmentRulesTest)
#include "tst_attachmentrules.moc"
