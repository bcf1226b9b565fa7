/*
 * Checks the one-line texts shown for a room's last message, and the parsing of message times.
 * normalizePreview turns text that may be attachment JSON into a readable line, while
 * buildListPreview and buildSyncListPreview start from a whole ChatMessage and differ only in how
 * they treat a text message that holds a single attachment object. The helpers assemble that JSON
 * by hand, and a message carries it, or its plain text, in the ciphertext field. parseSentAt is
 * expected to return UTC whatever the input.
 */
#include "core/inbox/InboxPreview.h"
#include "core/inbox/SentAt.h"

#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

// The values are inserted without JSON escaping, so they must not contain quotes or backslashes.
// The default name "f" keeps the fileName key filled in for cases that are not about names.
QString attachmentJson(const QString& mimeType, const QString& fileName = u"f"_s,
                       const QString& caption = {}) {
    return uR"({"fileName":"%1","mimeType":"%2","caption":"%3"})"_s.arg(fileName, mimeType,
                                                                        caption);
}

// Elements are joined as raw JSON, which lets a case put a bare 5 among the attachments.
QString payload(const QStringList& attachments) {
    return uR"({"attachments":[%1]})"_s.arg(attachments.join(u','));
}

ChatMessage message(const QString& kind, const QString& ciphertext) {
    ChatMessage m;
    m.kind = kind;
    m.ciphertext = ciphertext;
    return m;
}

} // namespace

class InboxPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void normalisesServicePreviews_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("preview");
        const QString image = attachmentJson(u"image/png"_s);
        const QString file = attachmentJson(u"application/pdf"_s);
        QTest::newRow("plain text trimmed") << u"  Привет \n"_s << u"Привет"_s;
        QTest::newRow("blank") << u"   "_s << QString();
        // The photo wording needs every attachment to be an image. Here two of three are, so the
        // general word is used with the full count.
        QTest::newRow("three attachments, two images")
            << payload({image, image, file}) << u"3 вложений"_s;
        QTest::newRow("three images") << payload({image, image, image}) << u"3 фото"_s;
        QTest::newRow("eight images") << payload(QStringList(8, image)) << u"8 фото"_s;
        // The shown number is capped, so nine attachments give 8, while nine images are counted. 8
        // and 9 differ, so the general wording is chosen.
        QTest::newRow("nine images: the number stops at eight, the image count does not")
            << payload(QStringList(9, image)) << u"8 вложений"_s;
        QTest::newRow("eight images and a file: the two numbers are equal")
            << payload(QStringList(8, image) << file) << u"8 фото"_s;
        // The number 5 raises the total to 2 while the images stay at 1, so the two counts differ.
        QTest::newRow("non-object element counts, not as image")
            << payload({image, u"5"_s}) << u"2 вложений"_s;
        QTest::newRow("empty attachments list, no mime type")
            << uR"({"attachments":[]})"_s << u"Вложение"_s;
        // The caption is trimmed before it is joined on; with an empty caption, as in the next
        // case, the separator is left out too.
        QTest::newRow("image with caption")
            << attachmentJson(u"image/jpeg"_s, u"a.jpg"_s, u"  море  "_s) << u"Фото · море"_s;
        QTest::newRow("image without caption") << attachmentJson(u"image/jpeg"_s) << u"Фото"_s;
        QTest::newRow("audio") << attachmentJson(u"audio/mp4"_s) << u"Голосовое"_s;
        QTest::newRow("video") << attachmentJson(u"video/mp4"_s) << u"Видео"_s;
        QTest::newRow("file") << attachmentJson(u"application/pdf"_s, u"отчёт.pdf"_s)
                              << u"Файл · отчёт.pdf"_s;
        // A mime type alone is not enough: without a fileName key the object gets the generic
        // word, not the file wording.
        QTest::newRow("object without file name")
            << uR"({"mimeType":"text/plain"})"_s << u"Вложение"_s;
        QTest::newRow("broken JSON stays trimmed") << u" {not json "_s << u"{not json"_s;
        // Valid JSON that is not an object is treated as ordinary text.
        QTest::newRow("JSON list stays") << u"[1,2]"_s << u"[1,2]"_s;
        QTest::newRow("empty object") << u"{}"_s << u"Вложение"_s;
    }
    void normalisesServicePreviews() {
        QFETCH(QString, text);
        QFETCH(QString, preview);
        QCOMPARE(normalizePreview(text), preview);
        // Normalising must be repeatable: a preview that has already been converted passes through
        // unchanged.
        QCOMPARE(normalizePreview(preview), preview);
    }

    void buildsMessagePreviews_data() {
        QTest::addColumn<ChatMessage>("message");
        QTest::addColumn<QString>("chatPreview");
        QTest::addColumn<QString>("syncPreview");
        const QString image = attachmentJson(u"image/png"_s, u"a.png"_s, u" закат "_s);
        const QString pdf = attachmentJson(u"application/pdf"_s, u"a.pdf"_s);

        QTest::newRow("text") << message(u"text"_s, u" привет "_s) << u"привет"_s << u"привет"_s;
        // A blank message still gets a placeholder here, whereas normalizePreview returns an empty
        // string for blank text.
        QTest::newRow("empty text")
            << message(u"text"_s, u"  "_s) << u"Сообщение"_s << u"Сообщение"_s;
        // The kind decides alone; the remaining text "x" must not show.
        QTest::newRow("deleted") << message(u"deleted"_s, u"x"_s) << u"Сообщение удалено"_s
                                 << u"Сообщение удалено"_s;
        QTest::newRow("two images")
            << message(u"file"_s, payload({image, image})) << u"2 фото"_s << u"2 фото"_s;
        QTest::newRow("nine images") << message(u"file"_s, payload(QStringList(9, image)))
                                     << u"8 вложений"_s << u"8 вложений"_s;
        QTest::newRow("image and file")
            << message(u"file"_s, payload({image, pdf})) << u"2 вложений"_s << u"2 вложений"_s;
        // A list with one attachment is described like that attachment itself, with its trimmed
        // caption, and not as a count of one.
        QTest::newRow("one image")
            << message(u"file"_s, payload({image})) << u"Фото · закат"_s << u"Фото · закат"_s;
        // The attachment may also be the whole payload, without a surrounding attachments list.
        QTest::newRow("voice") << message(u"audio"_s, attachmentJson(u"audio/mp4"_s))
                               << u"Голосовое"_s << u"Голосовое"_s;
        QTest::newRow("video note")
            << message(u"video_note"_s, attachmentJson(u"video/mp4"_s)) << u"Видео"_s << u"Видео"_s;
        QTest::newRow("file") << message(u"file"_s, payload({pdf})) << u"Файл · a.pdf"_s
                              << u"Файл · a.pdf"_s;
        // The fileName key is present but empty, so the result is the file word with no separator
        // or name after it.
        QTest::newRow("file without name")
            << message(u"file"_s, attachmentJson(u"application/zip"_s, QString())) << u"Файл"_s
            << u"Файл"_s;

        // Each row stores its own copy of this message, so the same variable can be altered for
        // the following cases.
        ChatMessage forward = message(u"forward"_s, QString());
        forward.forwardOf = MessageReference{};
        forward.forwardOf->ciphertext = u" оригинал "_s;
        QTest::newRow("forward of a text")
            << forward << u"Переслано · оригинал"_s << u"Переслано · оригинал"_s;
        // The sender's own text takes precedence over the text of the forwarded message, which is
        // still set.
        forward.ciphertext = u"комментарий"_s;
        QTest::newRow("forward with own text")
            << forward << u"Переслано · комментарий"_s << u"Переслано · комментарий"_s;
        forward.ciphertext.clear();
        forward.forwardOf->ciphertext.clear();
        QTest::newRow("empty forward")
            << forward << u"Пересланное сообщение"_s << u"Пересланное сообщение"_s;
        // Without forwardOf the kind is not enough for the prefix, and the message reads as plain
        // text.
        QTest::newRow("forward kind without reference")
            << message(u"forward"_s, u"текст"_s) << u"текст"_s << u"текст"_s;

        // Only the synchroniser reads a text message's single attachment object.
        QTest::newRow("text holding an image object")
            << message(u"text"_s, attachmentJson(u"image/png"_s)) << attachmentJson(u"image/png"_s)
            << u"Фото"_s;
        QTest::newRow("text holding a file object")
            << message(u"text"_s, attachmentJson(u"application/pdf"_s, u"x.pdf"_s))
            << attachmentJson(u"application/pdf"_s, u"x.pdf"_s) << u"Файл · x.pdf"_s;
        // With no file name even the synchroniser's version leaves the JSON as it is, while
        // normalizePreview would show the generic word for such an object.
        QTest::newRow("text holding an object without file name")
            << message(u"text"_s, uR"({"a":1})"_s) << uR"({"a":1})"_s << uR"({"a":1})"_s;
        QTest::newRow("text with a broken brace")
            << message(u"text"_s, u"{oops"_s) << u"{oops"_s << u"{oops"_s;
    }
    void buildsMessagePreviews() {
        QFETCH(ChatMessage, message);
        QFETCH(QString, chatPreview);
        QFETCH(QString, syncPreview);
        QCOMPARE(buildListPreview(message), chatPreview);
        QCOMPARE(buildSyncListPreview(message), syncPreview);
    }

    void parsesSentAt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("msecs");
        QTest::newRow("UTC with milliseconds")
            << u"2026-01-02T03:04:05.678Z"_s << Q_INT64_C(1767323045678);
        // 06:04:05 at +03:00 is 03:04:05 UTC, the same instant as the row above.
        QTest::newRow("offset") << u"2026-01-02T06:04:05.678+03:00"_s << Q_INT64_C(1767323045678);
        // Missing and unreadable times both become the epoch, so they sort as older than real
        // messages.
        QTest::newRow("empty") << QString() << Q_INT64_C(0);
        QTest::newRow("garbage") << u"вчера"_s << Q_INT64_C(0);
    }
    void parsesSentAt() {
        QFETCH(QString, text);
        QFETCH(qint64, msecs);
        const QDateTime parsed = parseSentAt(text);
        QCOMPARE(parsed.toMSecsSinceEpoch(), msecs);
        // A default QDateTime reports local time, so this also tells a real UTC epoch from an
        // empty value.
        QCOMPARE(parsed.timeSpec(), Qt::UTC);
    }

    // The expected value is built from local time and then converted, so the test holds in
    // whatever time zone it runs.
    void sentAtWithoutZoneIsLocalTime() {
        const QDateTime local(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
        QCOMPARE(parseSentAt(u"2026-01-02T03:04:05"_s), local.toUTC());
    }
};

QTEST_GUILESS_MAIN(InboxPreviewTest)
#include "tst_inboxpreview.moc"
