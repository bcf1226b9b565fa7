// A deterministic mutation fuzzer over every JSON reader of the records: seed documents are
// mutated byte-wise and structurally for a fixed number of rounds. Each reader must either
// succeed or throw JsonError (never crash, hang or throw anything else), and what it reads
// must survive its own toJson.
#include "models/AppNotificationsResult.h"
#include "models/ChatMessage.h"
#include "models/GroupInfo.h"
#include "models/GroupTopic.h"
#include "models/JsonError.h"
#include "models/ProfileView.h"
#include "models/UploadedFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <random>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

// Shared over the seven seeds, this gives each of them about 5714 rounds.
constexpr int rounds = 40000;

// Each entry must be a valid JSON object, since mutation starts from its parsed form or its bytes.
// Messages appear with both snake_case and camelCase names, and some entries carry deliberate
// misfits, such as the bare 7 among the group members and the numeric topicId, so array elements
// of the wrong type are met even before mutation.
const char* const seeds[] = {
    R"({"message_id":"m1","sender_id":"a","sender_device_id":"d","sender_display_name":"A",
        "sender_avatar_url":"/x","ciphertext":"{\"fileName\":\"a.png\",\"sizeBytes\":3}",
        "sent_at":"2024-01-01T00:00:00.000Z","kind":"file","delivery_status":"sent",
        "edited_at":null,"topic_id":"t","reply_to_message_id":"m0","reply_to_sender_id":"b",
        "reply_to_kind":"text","reply_to_ciphertext":"hi","reply_to_sent_at":"2024",
        "forward_of_message_id":"f","forward_of_kind":"audio","room_id":"r",
        "reactions":[{"emoji":"x","count":2,"reacted_by_me":true},{"emoji":"y","count":0}]})",
    R"({"messageId":"m1","roomId":"r","senderId":"a","senderDeviceId":"d","ciphertext":
        "{\"attachments\":[{\"fileName\":\"a\",\"durationSec\":3},{\"localUrl\":\"/t\"}]}",
        "sentAt":"2024","kind":"video_note","deliveryStatus":"displayed","editedAt":"e",
        "replyToMessageId":"m0","replyToKind":"file","forwardOfMessageId":"f",
        "forwardOfCiphertext":"{}","reactions":[{"emoji":"z","count":1,"reactedByMe":true}]})",
    R"({"roomId":"g","title":"T","about":"A","avatarUrl":"/a","createdBy":"c",
        "members":[{"userId":"u","displayName":"U","avatarUrl":"/u","joinedAt":"j"},7]})",
    R"({"topics":[{"topic_id":"t","title":"T"},{"topicId":5,"title":"F"}],
        "topic":{"topicId":"n","title":"N"}})",
    R"({"roomId":"wall_b","canPost":true,"profile":{"userId":"b","displayName":"B",
        "about":"","avatarUrl":"","coverUrl":"","city":"","website":"","createdAt":"c",
        "followersCount":3,"isFollowing":true}})",
    R"({"notifications":[{"id":1,"type":"wall_post","actor_user_id":"a","payload":
        {"preview":"p"},"status":"unread","created_at":"c"},{"id":"2","status":"read"}],
        "unreadCount":1})",
    R"({"file":{"fileId":"f","fileName":"a b","mimeType":"image/png","sizeBytes":5,
        "url":"/media/f/a%20b"}})",
};

// Values that stress type checks and number conversions.
QJsonValue oddValue(std::mt19937& random) {
    // Built on the first call and shared afterwards; an entry may be added freely, because the
    // index is taken modulo the array's size, though that changes the documents that later rounds
    // produce.
    static const QJsonValue values[] = {
        QJsonValue(QJsonValue::Null),
        QJsonValue(true),
        QJsonValue(0),
        QJsonValue(-1),
        QJsonValue(2.5),
        QJsonValue(1e308),
        QJsonValue(-1e308),
        QJsonValue(u""_s),
        QJsonValue(u"unread"_s),
        QJsonValue(u"file"_s),
        QJsonValue(u"{\"fileName\":1}"_s),
        QJsonValue(QJsonArray{}),
        QJsonValue(QJsonArray{1, u"x"_s, QJsonObject{}}),
        QJsonValue(QJsonObject{}),
        QJsonValue(QJsonObject{{u"emoji"_s, 1}, {u"count"_s, 1}}),
    };
    return values[random() % std::size(values)];
}

// Replaces, removes or nests one member somewhere in the value.
QJsonValue mutateStructure(const QJsonValue& value, std::mt19937& random, int depth = 0) {
    // Walks down one random path and changes what it finds there. In an object one draw in four
    // removes the chosen member, one in four replaces it, and the other two descend into it, so
    // changes also reach nested values.
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        const QStringList keys = object.keys();
        // The empty check also protects the modulo by keys.size() below. An empty or too deeply
        // nested object is replaced as a whole, and the result may then be no object at all; the
        // top-level caller turns that into an empty object through toObject().
        if (keys.isEmpty() || depth > 4)
            return oddValue(random);
        const QString key = keys[random() % keys.size()];
        switch (random() % 4) {
        case 0:
            object.remove(key);
            break;
        case 1:
            object.insert(key, oddValue(random));
            break;
        default:
            object.insert(key, mutateStructure(object.value(key), random, depth + 1));
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        // An empty array can only grow, which keeps the modulo by array.size() below from dividing
        // by zero. Otherwise one draw in three appends an element, and the rest mutate an existing
        // one.
        if (array.isEmpty() || random() % 3 == 0) {
            array.append(oddValue(random));
            return array;
        }
        const qsizetype i = random() % array.size();
        array.replace(i, mutateStructure(array.at(i), random, depth + 1));
        return array;
    }
    return random() % 2 ? oddValue(random) : value;
}

// Works on its own copy and makes one to four edits. It stops early once nothing is left, because
// the position is taken modulo the current size, which a removal or a truncation at 0 can bring
// down to zero.
QByteArray mutateBytes(QByteArray bytes, std::mt19937& random) {
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        const qsizetype at = random() % bytes.size();
        switch (random() % 5) {
        case 0:
            bytes[at] = char(random() % 256);
            break;
        case 1:
            // The literal holds eleven characters, the escaped quote and backslash counting as one
            // each, so the index runs from 0 to 10 and leaves out the terminator. Change the
            // modulo together with the literal.
            bytes.insert(at, "{}[],:\"\\0e-"[random() % 11]);
            break;
        case 2:
            // Asks for one to eight bytes; a length reaching past the end removes just what is
            // there.
            bytes.remove(at, 1 + random() % 8);
            break;
        case 3:
            bytes.insert(at, bytes.mid(random() % bytes.size(), 1 + random() % 16));
            break;
        default:
            bytes.truncate(at);
        }
    }
    return bytes;
}

// Swallows JsonError alone: any other exception passes through and fails the test. The last two
// calls of readEverything stay outside this wrapper, so from them even a JsonError would escape.
template <typename Read> void expectOnlyJsonErrors(Read read) {
    try {
        read();
    } catch (const JsonError&) {
    }
}

// Every reader over one document; what reads back must survive its own JSON form.
void readEverything(const QJsonObject& object) {
    // A failed QCOMPARE normally returns just from the enclosing lambda, so the remaining readers
    // still run and the failure is merely recorded. The test loop has to ask for it afterwards.
    expectOnlyJsonErrors([&] {
        const ChatMessage m = ChatMessage::fromJson(object, u"r"_s);
        (void)m.attachments();
        if (m.replyTo)
            (void)m.replyTo->attachment();
        // Whichever reader produced the message, its toJson form is read back by fromWsJson, so
        // that form must suit the names that reader understands.
        QCOMPARE(ChatMessage::fromWsJson(m.toJson()), m);
    });
    expectOnlyJsonErrors([&] {
        const ChatMessage m = ChatMessage::fromWsJson(object);
        QCOMPARE(ChatMessage::fromWsJson(m.toJson()), m);
    });
    expectOnlyJsonErrors([&] {
        const GroupInfo info = GroupInfo::fromJson(object);
        QCOMPARE(GroupInfo::fromJson(info.toJson()), info);
    });
    // A missing or mistyped topic becomes an empty object here, so the reader also meets input
    // without a single member.
    expectOnlyJsonErrors([&] { (void)GroupTopic::fromJson(object.value(u"topic"_s).toObject()); });
    // Each element gets its own wrapper, so a topic that throws does not keep the later ones from
    // being read.
    for (const QJsonValue& topic : object.value(u"topics"_s).toArray())
        expectOnlyJsonErrors([&] { (void)GroupTopic::fromJson(topic.toObject()); });
    expectOnlyJsonErrors([&] {
        if (const auto view = ProfileView::fromWallJson(object))
            QCOMPARE(Profile::fromJson(view->profile.toJson()), view->profile);
    });
    expectOnlyJsonErrors([&] {
        const AppNotificationsResult result = AppNotificationsResult::fromJson(object);
        QCOMPARE(AppNotificationsResult::fromJson(result.toJson()), result);
    });
    expectOnlyJsonErrors([&] {
        const UploadedFile file = UploadedFile::fromJson(object.value(u"file"_s).toObject());
        QCOMPARE(UploadedFile::fromJson(file.toJson()), file);
    });
    (void)ChatMessage::parseReactions(object.value(u"reactions"_s));
    (void)MessageAttachment::listFromPayload(object.value(u"ciphertext"_s).toString());
}

} // namespace

class TestJsonFuzz : public QObject {
    Q_OBJECT

private slots:
    // Every seed goes to every reader, so a message also reaches the group and file readers, where
    // a JsonError is an accepted outcome.
    void seedsReadCleanly() {
        for (const char* seed : seeds) {
            const QJsonDocument document = QJsonDocument::fromJson(seed);
            QVERIFY2(document.isObject(), seed);
            readEverything(document.object());
        }
    }

    void mutatedDocuments() {
        // The fixed seed repeats the same sequence of draws on each run, so a failing document can
        // be met again.
        std::mt19937 random(20240501);
        int parsed = 0;
        for (int round = 0; round < rounds; ++round) {
            // Seven seeds against two kinds of mutation: as seven is odd, each seed takes turns at
            // both. With an even number of seeds, each would meet just one kind.
            const QByteArray seed = seeds[round % std::size(seeds)];
            QJsonObject object = QJsonDocument::fromJson(seed).object();
            if (round % 2 == 0) {
                // The limit is drawn afresh before each step. The first step always runs, the
                // second in two cases of three, and a third needs the highest draw, so there are
                // one to three steps.
                for (int step = 0; step < 1 + int(random() % 3); ++step)
                    object = mutateStructure(object, random).toObject();
            } else {
                const QJsonDocument document = QJsonDocument::fromJson(mutateBytes(seed, random));
                // Bytes that no longer parse to an object never reach the readers and do not count
                // as parsed.
                if (!document.isObject())
                    continue;
                object = document.object();
            }
            ++parsed;
            readEverything(object);
            // The attachment payload reader takes the whole document as text as well.
            (void)MessageAttachment::listFromPayload(
                QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
            // Picks up comparisons that failed inside the lambdas, prints the document that caused
            // them and ends the test at the first such round.
            if (QTest::currentTestFailed())
                QFAIL(QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
        }
        // The 20000 structural rounds always count, which is exactly half, so this holds only if
        // at least one byte-mutated document still parsed as an object.
        QVERIFY(parsed > rounds / 2);
    }
};

QTEST_APPLESS_MAIN(TestJsonFuzz)
#include "tst_jsonfuzz.moc"
