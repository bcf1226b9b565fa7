// What a drawn message shows that follows from its data alone.
#include "widgets/MessageFormat.h"

#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks what MessageFormat works out from message data with no window: the time shown, the
// one-line preview, the label of a kind, whether a message is media alone, and the attachment of a
// quoted message. The two helpers here build the input; attachments travel encoded in the
// ciphertext field, the same field that holds the words of a text message. Most tests are tables
// whose rows name the input and the expected result.
MessageAttachment attachment(const QString& fileName, const QString& mimeType) {
    MessageAttachment a;
    a.fileName = fileName;
    a.mimeType = mimeType;
    a.url = u"/media/1/"_s + fileName;
    return a;
}

// Kind and attachments are set independently, so a row can pair a kind with a file that does not
// suit it.
ChatMessage media(const QString& kind, const QList<MessageAttachment>& attachments) {
    ChatMessage m;
    m.kind = kind;
    m.ciphertext = MessageAttachment::encodePayload(attachments);
    return m;
}

} // namespace

class MessageFormatTest : public QObject {
    Q_OBJECT
private slots:
    void time_data() {
        QTest::addColumn<QString>("sentAt");
        QTest::addColumn<QString>("shown");
        // Built as local time and then written out in UTC, so the expected "07:04" holds in
        // whatever time zone the test runs. The 9 seconds are dropped.
        const QDateTime local(QDate(2024, 3, 5), QTime(7, 4, 9));
        QTest::newRow("local hours and minutes")
            << local.toUTC().toString(Qt::ISODateWithMs) << u"07:04"_s;
        // Written without milliseconds, unlike the row above, so both forms of the timestamp must
        // be readable.
        QTest::newRow("evening")
            << QDateTime(QDate(2024, 3, 5), QTime(23, 59)).toUTC().toString(Qt::ISODate)
            << u"23:59"_s;
        QTest::newRow("unreadable shown as it is") << u"вчера днём"_s << u"вчера днём"_s;
    }
    void time() {
        QFETCH(QString, sentAt);
        // QTEST fetches the expected value itself from the column named here.
        QTEST(MessageFormat::formatTime(sentAt), "shown");
    }

    void preview_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("preview");
        // White space at the ends goes, and each run inside, line breaks and tabs included,
        // becomes one space.
        QTest::newRow("white space runs")
            << u"  привет\n\n  мир\t!"_s << u"text"_s << u"привет мир !"_s;
        // Zero-width characters do not count as content: once they are removed the text is blank,
        // and the label of the kind stands in.
        QTest::newRow("zero-width only, audio")
            << u"\u200B \u200C\u200D\uFEFF "_s << u"audio"_s << u"Голосовое сообщение"_s;
        // Removed without leaving a space, so the word closes up again.
        QTest::newRow("zero-width inside a word") << u"при\u200Bвет"_s << u"text"_s << u"привет"_s;
        QTest::newRow("empty video note") << QString() << u"video_note"_s << u"Видео-сообщение"_s;
        QTest::newRow("empty file") << QString() << u"file"_s << u"Файл"_s;
        QTest::newRow("empty deleted") << QString() << u"deleted"_s << u"Сообщение удалено"_s;
        // The preview falls back to the general word here, while kindLabel() has a label of its
        // own for a forward. The two cannot be swapped for each other.
        QTest::newRow("empty forward") << QString() << u"forward"_s << u"Сообщение"_s;
        QTest::newRow("empty text") << u" "_s << u"text"_s << u"Сообщение"_s;
    }
    void preview() {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QTEST(MessageFormat::textPreview(text, kind), "preview");
    }

    void kindLabel_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("audio") << u"audio"_s << u"Голосовое сообщение"_s;
        QTest::newRow("video note") << u"video_note"_s << u"Видео-сообщение"_s;
        QTest::newRow("file") << u"file"_s << u"Файл"_s;
        QTest::newRow("forward") << u"forward"_s << u"Пересланное сообщение"_s;
        QTest::newRow("deleted") << u"deleted"_s << u"Сообщение удалено"_s;
        // A kind with no label of its own gets the general word rather than an empty string.
        QTest::newRow("other") << u"sticker"_s << u"Сообщение"_s;
    }
    void kindLabel() {
        QFETCH(QString, kind);
        QTEST(MessageFormat::kindLabel(kind), "label");
    }

    void mediaOnly_data() {
        QTest::addColumn<ChatMessage>("message");
        QTest::addColumn<bool>("mediaOnly");
        const MessageAttachment photo = attachment(u"a.jpg"_s, u"image/jpeg"_s);
        const MessageAttachment pdf = attachment(u"a.pdf"_s, u"application/pdf"_s);
        const MessageAttachment clip = attachment(u"a.mp4"_s, u"video/mp4"_s);
        const MessageAttachment voice = attachment(u"a.m4a"_s, u"audio/mp4"_s);
        ChatMessage captioned = media(u"file"_s, {photo});
        QTest::newRow("one picture") << media(u"file"_s, {photo}) << true;
        QTest::newRow("two pictures") << media(u"file"_s, {photo, photo}) << true;
        // One file that is not a picture is enough to make the answer false.
        QTest::newRow("picture and pdf") << media(u"file"_s, {photo, pdf}) << false;
        QTest::newRow("one pdf") << media(u"file"_s, {pdf}) << false;
        QTest::newRow("one video") << media(u"file"_s, {clip}) << true;
        QTest::newRow("voice message") << media(u"audio"_s, {voice}) << true;
        // For a video note the kind decides alone: the same pdf sent as a file gives false above.
        QTest::newRow("video note of any file") << media(u"video_note"_s, {pdf}) << true;
        ChatMessage text;
        text.ciphertext = u"привет"_s;
        QTest::newRow("text") << text << false;
        // The payload still holds the picture, so the answer must come from the kind and not from
        // the attachments.
        ChatMessage deleted = media(u"file"_s, {photo});
        deleted.kind = u"deleted"_s;
        QTest::newRow("deleted picture") << deleted << false;
    }
    void mediaOnly() {
        QFETCH(ChatMessage, message);
        QTEST(MessageFormat::isMediaOnly(message), "mediaOnly");
    }

    void quotedAttachment() {
        MessageReference quoted;
        // Ordinary words do not decode as attachments, which must give an invalid variant and not
        // an empty attachment.
        quoted.ciphertext = u"просто текст"_s;
        QVERIFY(!MessageFormat::referenceAttachment(quoted).isValid());
        quoted.ciphertext = media(u"file"_s, {attachment(u"a.jpg"_s, u"image/jpeg"_s)}).ciphertext;
        const QVariant found = MessageFormat::referenceAttachment(quoted);
        // Checked first because value() on a variant of another type would quietly return a
        // default attachment.
        QVERIFY(found.canConvert<MessageAttachment>());
        QCOMPARE(found.value<MessageAttachment>().fileName, u"a.jpg"_s);
    }
};

// Needs only a core application, as nothing here draws or opens a window.
QTEST_GUILESS_MAIN(MessageFormatTest)
#include "tst_messageformat.moc"
