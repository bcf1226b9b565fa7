// ChatMessage in both JSON forms, its references, reactions and attachment payloads.
#include "JsonText.h"

#include "models/ChatMessage.h"
#include "models/JsonError.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(zelk::ChatMessage)

namespace {

ChatMessage fullMessage() {
    ChatMessage m;
    m.messageId = u"m1"_s;
    m.roomId = u"room"_s;
    m.senderId = u"alice"_s;
    m.senderDeviceId = u"d1"_s;
    m.senderDisplayName = u"Алиса"_s;
    m.senderAvatarUrl = u"/media/a.png"_s;
    m.ciphertext = u"привет"_s;
    m.sentAt = u"2024-05-01T10:00:00.000Z"_s;
    m.kind = u"text"_s;
    m.deliveryStatus = u"received"_s;
    m.editedAt = u"2024-05-01T10:05:00.000Z"_s;
    m.topicId = u"t1"_s;
    m.replyTo = MessageReference{u"m0"_s, u"bob"_s, u"file"_s, u"{}"_s, u"2024-04-30T00:00:00Z"_s};
    m.forwardOf = MessageReference{u"f0"_s, u"carol"_s, u"text"_s, u"hi"_s, u"2024-04-29"_s};
    m.reactions = {{u"👍"_s, 2, true}};
    return m;
}

ChatMessage defaultsIn(const QString& roomId) {
    ChatMessage m;
    m.roomId = roomId;
    return m;
}

} // namespace

class TestChatMessage : public QObject {
    Q_OBJECT

private slots:
    void restForm_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<ChatMessage>("expected");
        QTest::newRow("every member") << object(R"({
            "message_id":"m1","sender_id":"alice","sender_device_id":"d1",
            "sender_display_name":"Алиса","sender_avatar_url":"/media/a.png",
            "ciphertext":"привет","sent_at":"2024-05-01T10:00:00.000Z","kind":"text",
            "delivery_status":"received","edited_at":"2024-05-01T10:05:00.000Z","topic_id":"t1",
            "reply_to_message_id":"m0","reply_to_sender_id":"bob","reply_to_kind":"file",
            "reply_to_ciphertext":"{}","reply_to_sent_at":"2024-04-30T00:00:00Z",
            "forward_of_message_id":"f0","forward_of_sender_id":"carol","forward_of_kind":"text",
            "forward_of_ciphertext":"hi","forward_of_sent_at":"2024-04-29",
            "reactions":[{"emoji":"👍","count":2,"reacted_by_me":true}],
            "room_id":"ignored","extra":{"x":1}})")
                                      << fullMessage();
        QTest::newRow("no members") << QJsonObject() << defaultsIn(u"room"_s);
        QTest::newRow("null members")
            << object(R"({"message_id":null,"kind":null,"delivery_status":null,"edited_at":null,
                          "reply_to_message_id":null,"reactions":null})")
            << defaultsIn(u"room"_s);
        ChatMessage noReply = defaultsIn(u"room"_s);
        QTest::newRow("empty reply id drops the reference")
            << object(R"({"reply_to_message_id":"","reply_to_sender_id":"bob",
                          "reply_to_kind":"file","reply_to_ciphertext":"x",
                          "reply_to_sent_at":"y"})")
            << noReply;
        ChatMessage reference = defaultsIn(u"room"_s);
        reference.replyTo = MessageReference{u"m0"_s, {}, u"text"_s, {}, {}};
        QTest::newRow("reference members default")
            << object(R"({"reply_to_message_id":"m0"})") << reference;
        ChatMessage unknown = defaultsIn(u"room"_s);
        unknown.kind = u"sticker"_s;
        unknown.deliveryStatus = u"archived"_s;
        QTest::newRow("unknown kind and status stay")
            << object(R"({"kind":"sticker","delivery_status":"archived"})") << unknown;
    }
    void restForm() {
        QFETCH(QJsonObject, json);
        QFETCH(ChatMessage, expected);
        QCOMPARE(ChatMessage::fromJson(json, u"room"_s), expected);
    }

    void wsForm_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<ChatMessage>("expected");
        QTest::newRow("every member") << object(R"({
            "messageId":"m1","roomId":"room","senderId":"alice","senderDeviceId":"d1",
            "senderDisplayName":"Алиса","senderAvatarUrl":"/media/a.png",
            "ciphertext":"привет","sentAt":"2024-05-01T10:00:00.000Z","kind":"text",
            "deliveryStatus":"received","editedAt":"2024-05-01T10:05:00.000Z","topicId":"t1",
            "replyToMessageId":"m0","replyToSenderId":"bob","replyToKind":"file",
            "replyToCiphertext":"{}","replyToSentAt":"2024-04-30T00:00:00Z",
            "forwardOfMessageId":"f0","forwardOfSenderId":"carol","forwardOfKind":"text",
            "forwardOfCiphertext":"hi","forwardOfSentAt":"2024-04-29",
            "reactions":[{"emoji":"👍","count":2,"reactedByMe":true}]})")
                                      << fullMessage();
        ChatMessage fallback = defaultsIn(u"r"_s);
        fallback.senderDisplayName = u"Bob"_s;
        fallback.senderAvatarUrl = u"/a"_s;
        fallback.editedAt = u"2024"_s;
        QTest::newRow("snake_case fallbacks")
            << object(R"({"roomId":"r","sender_display_name":"Bob","sender_avatar_url":"/a",
                          "edited_at":"2024"})")
            << fallback;
        ChatMessage preferred = defaultsIn(u"r"_s);
        preferred.senderDisplayName = u"camel"_s;
        QTest::newRow("camelCase wins")
            << object(R"({"roomId":"r","senderDisplayName":"camel","sender_display_name":"snake"})")
            << preferred;
        QTest::newRow("no members") << QJsonObject() << defaultsIn(QString());
    }
    void wsForm() {
        QFETCH(QJsonObject, json);
        QFETCH(ChatMessage, expected);
        QCOMPARE(ChatMessage::fromWsJson(json), expected);
    }

    void wronglyTypedMembersFailTheRead_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("rest");
        QTest::newRow("rest id number") << object(R"({"message_id":5})") << true;
        QTest::newRow("rest ciphertext object") << object(R"({"ciphertext":{}})") << true;
        QTest::newRow("rest display name bool")
            << object(R"({"sender_display_name":true})") << true;
        QTest::newRow("rest reply id number") << object(R"({"reply_to_message_id":7})") << true;
        QTest::newRow("rest reply kind number")
            << object(R"({"reply_to_message_id":"m","reply_to_kind":1})") << true;
        QTest::newRow("ws room id list") << object(R"({"roomId":[]})") << false;
        QTest::newRow("ws fallback name number") << object(R"({"sender_display_name":3})") << false;
        QTest::newRow("ws forward sent at number")
            << object(R"({"forwardOfMessageId":"f","forwardOfSentAt":2})") << false;
    }
    void wronglyTypedMembersFailTheRead() {
        QFETCH(QJsonObject, json);
        QFETCH(bool, rest);
        if (rest)
            QVERIFY_THROWS_EXCEPTION(JsonError, ChatMessage::fromJson(json, u"r"_s));
        else
            QVERIFY_THROWS_EXCEPTION(JsonError, ChatMessage::fromWsJson(json));
    }

    void reactions_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<MessageReaction>>("expected");
        QTest::newRow("filters empty emoji and zero counts")
            << R"([{"emoji":"","count":3},{"emoji":"x","count":0},
                   {"emoji":"y","count":2,"reacted_by_me":true}])"_ba
            << QList<MessageReaction>{{u"y"_s, 2, true}};
        QTest::newRow("not a list") << R"({"emoji":"y","count":1})"_ba << QList<MessageReaction>{};
        QTest::newRow("skips non-objects and keeps order")
            << R"([1,"x",null,{"emoji":"b","count":1},{"emoji":"a","count":5,"reactedByMe":true}])"_ba
            << QList<MessageReaction>{{u"b"_s, 1, false}, {u"a"_s, 5, true}};
        QTest::newRow("emoji in text form, count truncated")
            << R"([{"emoji":5,"count":2.9,"reactedByMe":"true"}])"_ba
            << QList<MessageReaction>{{u"5"_s, 2, false}};
        QTest::newRow("count of another type counts as none")
            << R"([{"emoji":"x","count":"2"},{"emoji":"y","count":1}])"_ba
            << QList<MessageReaction>{{u"y"_s, 1, false}};
        QTest::newRow("huge count is clamped") << R"([{"emoji":"z","count":1e300}])"_ba
                                               << QList<MessageReaction>{{u"z"_s, INT_MAX, false}};
    }
    void reactions() {
        QFETCH(QByteArray, json);
        QFETCH(QList<MessageReaction>, expected);
        QCOMPARE(ChatMessage::parseReactions(value(json)), expected);
    }

    void attachmentsOfAMessage_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("ciphertext");
        QTest::addColumn<QStringList>("fileNames");
        QTest::newRow("one object")
            << u"file"_s << uR"({"fileName":"a.jpg","mimeType":"image/jpeg","sizeBytes":3})"_s
            << QStringList{u"a.jpg"_s};
        QTest::newRow("list skips non-objects")
            << u"file"_s << uR"({"attachments":[{"fileName":"a"},7,{"fileName":"b"}]})"_s
            << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("audio") << u"audio"_s << uR"({"fileName":"v.m4a","durationSec":4})"_s
                               << QStringList{u"v.m4a"_s};
        QTest::newRow("video note") << u"video_note"_s << uR"({})"_s << QStringList{u"file"_s};
        QTest::newRow("array payload") << u"file"_s << uR"([{"fileName":"a"}])"_s << QStringList{};
        QTest::newRow("not json") << u"file"_s << u"hello"_s << QStringList{};
        QTest::newRow("mistyped size") << u"file"_s << uR"({"sizeBytes":"big"})"_s << QStringList{};
        QTest::newRow("text kind never has attachments")
            << u"text"_s << uR"({"fileName":"a.jpg"})"_s << QStringList{};
        QTest::newRow("deleted") << u"deleted"_s << QString() << QStringList{};
    }
    void attachmentsOfAMessage() {
        QFETCH(QString, kind);
        QFETCH(QString, ciphertext);
        QFETCH(QStringList, fileNames);
        ChatMessage m;
        m.kind = kind;
        m.ciphertext = ciphertext;
        QStringList names;
        for (const MessageAttachment& a : m.attachments())
            names.append(a.fileName);
        QCOMPARE(names, fileNames);
        QCOMPARE(m.attachment().has_value(), !fileNames.isEmpty());
    }

    void attachmentDefaultsAndFallbacks() {
        const MessageAttachment onlyName =
            MessageAttachment::fromCiphertext(uR"({"fileName":"doc.pdf"})"_s);
        QCOMPARE(onlyName.fileName, u"doc.pdf"_s);
        QCOMPARE(onlyName.mimeType, u"application/octet-stream"_s);
        QCOMPARE(onlyName.sizeBytes, 0);
        QCOMPARE(onlyName.url, std::nullopt);

        const MessageAttachment mixed = MessageAttachment::fromJson(object(
            R"({"fileName":12,"localPath":null,"localUrl":"/tmp/a.jpg","sizeBytes":10.7,
                "durationSec":3,"url":"/media/x"})"));
        QCOMPARE(mixed.fileName, u"12"_s);
        QCOMPARE(mixed.localPath, std::optional<QString>(u"/tmp/a.jpg"_s));
        QCOMPARE(mixed.sizeBytes, 10);
        QCOMPARE(mixed.resolvedHref(), u"/tmp/a.jpg"_s);

        QVERIFY_THROWS_EXCEPTION(JsonError, MessageAttachment::fromCiphertext(u"[1]"_s));
        try {
            MessageAttachment::fromCiphertext(u"nope"_s);
            QFAIL("no failure");
        } catch (const JsonError& e) {
            QCOMPARE(e.message(), u"Неверное описание вложения"_s);
        }
    }

    void attachmentToJson_data() {
        QTest::addColumn<MessageAttachment>("attachment");
        QTest::addColumn<QByteArray>("expected");
        MessageAttachment bare;
        QTest::newRow("defaults")
            << bare
            << R"({"fileName":"file","mimeType":"application/octet-stream","sizeBytes":0})"_ba;
        MessageAttachment full{
            u"v.m4a"_s, u"audio/mp4"_s, 1234, u"/media/1/v.m4a"_s, u"/tmp/v.m4a"_s, 7, u"  hi  "_s};
        QTest::newRow("every member in order")
            << full
            << R"({"fileName":"v.m4a","mimeType":"audio/mp4","sizeBytes":1234,"url":"/media/1/v.m4a","localPath":"/tmp/v.m4a","durationSec":7,"caption":"hi"})"_ba;
        MessageAttachment blanks{u"a"_s, u"b/c"_s, 1, u""_s, u""_s, 0, u"   "_s};
        QTest::newRow("blank members omitted")
            << blanks << R"({"fileName":"a","mimeType":"b/c","sizeBytes":1})"_ba;
    }
    void attachmentToJson() {
        QFETCH(MessageAttachment, attachment);
        QFETCH(QByteArray, expected);
        QCOMPARE(MessageAttachment::encodePayload({attachment}).toUtf8(), expected);
        QCOMPARE(attachment.toJson(), object(expected));
    }

    void payloadRoundTrip() {
        const QList<MessageAttachment> two{
            {u"a.png"_s, u"image/png"_s, 1, u"/m/a"_s, {}, 0, {}},
            {u"b.mp4"_s, u"video/mp4"_s, 2, u"/m/b"_s, {}, 5, u"c"_s}};
        const QString payload = MessageAttachment::encodePayload(two);
        QVERIFY(payload.startsWith(uR"({"attachments":[{"fileName":"a.png")"_s));
        QCOMPARE(MessageAttachment::listFromPayload(payload), two);
        QCOMPARE(MessageAttachment::listFromPayload(MessageAttachment::encodePayload({two[1]})),
                 QList<MessageAttachment>{two[1]});
    }

    void attachmentKinds_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("audio");
        const QString octets = u"application/octet-stream"_s;
        QTest::newRow("by type") << u"x"_s << u"image/png"_s << true << false << false;
        QTest::newRow("HEIC by name") << u"IMG.HEIC"_s << octets << true << false << false;
        QTest::newRow("WEBM is both") << u"clip.WEBM"_s << octets << false << true << true;
        QTest::newRow("mov") << u"a.b.mov"_s << octets << false << true << false;
        QTest::newRow("opus") << u"voice.opus"_s << octets << false << false << true;
        QTest::newRow("audio type") << u"x.bin"_s << u"audio/mpeg"_s << false << false << true;
        QTest::newRow("no extension") << u"jpg"_s << octets << false << false << false;
        QTest::newRow("trailing dot") << u"a."_s << octets << false << false << false;
    }
    void attachmentKinds() {
        QFETCH(QString, fileName);
        QFETCH(QString, mimeType);
        MessageAttachment a;
        a.fileName = fileName;
        a.mimeType = mimeType;
        QTEST(a.isImage(), "image");
        QTEST(a.isVideo(), "video");
        QTEST(a.isAudio(), "audio");
    }

    void resolvedHref() {
        MessageAttachment a;
        QCOMPARE(a.resolvedHref(), QString());
        a.url = u"/media/x"_s;
        QCOMPARE(a.resolvedHref(), u"/media/x"_s);
        a.localPath = QString();
        QCOMPARE(a.resolvedHref(), u"/media/x"_s);
        a.localPath = u"/tmp/x"_s;
        QCOMPARE(a.resolvedHref(), u"/tmp/x"_s);
    }

    void referenceAttachment() {
        MessageReference r;
        QCOMPARE(r.attachment(), std::nullopt);
        r.ciphertext = uR"({"fileName":"p.png"})"_s;
        QCOMPARE(r.attachment()->fileName, u"p.png"_s);
    }

    void derivedFlags() {
        ChatMessage m;
        QVERIFY(!m.hasReply() && !m.hasForward() && !m.isEdited() && !m.isDeleted());
        m.replyTo = MessageReference{};
        m.editedAt = u"  "_s;
        QVERIFY(!m.hasReply());
        QVERIFY(!m.isEdited());
        m.forwardOf = MessageReference{.messageId = u"f"_s};
        m.editedAt = u"2024"_s;
        m.kind = u"deleted"_s;
        QVERIFY(m.hasForward() && m.isEdited() && m.isDeleted() && !m.isMedia());
    }

    void copyWith() {
        const ChatMessage original = fullMessage();
        const ChatMessage pendingOff = original.copyWith({.isPending = false});
        QCOMPARE(pendingOff, original);

        const ChatMessage changed = original.copyWith(
            {.ciphertext = u"new"_s, .deliveryStatus = u"displayed"_s, .hasSendError = true});
        QCOMPARE(changed.ciphertext, u"new"_s);
        QCOMPARE(changed.deliveryStatus, u"displayed"_s);
        QVERIFY(changed.hasSendError);
        QCOMPARE(changed.editedAt, original.editedAt);
        QCOMPARE(changed.replyTo, original.replyTo);
        QCOMPARE(changed.messageId, original.messageId);

        ChatMessage unedited;
        QCOMPARE(unedited.copyWith({.editedAt = u"t"_s}).editedAt, std::optional<QString>(u"t"_s));
    }

    void toJsonReadsBack() {
        const ChatMessage original = fullMessage();
        QCOMPARE(ChatMessage::fromWsJson(original.toJson()), original);
        const ChatMessage bare = defaultsIn(u"r"_s);
        QCOMPARE(ChatMessage::fromWsJson(bare.toJson()), bare);
    }

    void deliveryStatusRank_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("rank");
        QTest::newRow("pending") << u"pending"_s << 0;
        QTest::newRow("sent") << u"sent"_s << 1;
        QTest::newRow("received") << u"received"_s << 2;
        QTest::newRow("displayed") << u"displayed"_s << 3;
        QTest::newRow("unknown ranks as sent") << u"delivered"_s << 1;
        QTest::newRow("empty ranks as sent") << QString() << 1;
    }
    void deliveryStatusRank() {
        QFETCH(QString, status);
        QTEST(ChatMessage::deliveryStatusRank(status), "rank");
    }

    void clientIdAndSendTime() {
        static const QRegularExpression idPattern(uR"(^[A-Za-z0-9_]+?(\d{16})_(\d{1,4})$)"_s);
        const QString id = ChatMessage::newMessageId();
        const auto match = idPattern.match(id);
        QVERIFY2(match.hasMatch(), qPrintable(id));
        QVERIFY(match.captured(2).toInt() < 9973);
        const qint64 micros = match.captured(1).toLongLong();
        QVERIFY(qAbs(micros / 1000 - QDateTime::currentMSecsSinceEpoch()) < 60000);

        const QString sentAt = ChatMessage::currentSentAt();
        static const QRegularExpression timePattern(
            uR"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)"_s);
        QVERIFY2(timePattern.match(sentAt).hasMatch(), qPrintable(sentAt));
        QVERIFY(qAbs(QDateTime::fromString(sentAt, Qt::ISODateWithMs)
                         .msecsTo(QDateTime::currentDateTimeUtc())) < 60000);
    }
};

QTEST_APPLESS_MAIN(TestChatMessage)
#include "tst_chatmessage.moc"
