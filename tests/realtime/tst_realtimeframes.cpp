/*
 * Checks the pure parts of the realtime protocol, with no socket and no service: deriving the
 * endpoint address, turning a text frame into an event, and writing outgoing frames. Most cases
 * are table rows, with a _data function filling the columns that the test of the same name
 * fetches. Events are compared through a one-line text built by describe(), while outgoing frames
 * are compared as complete text, so their member order counts. Reading has three outcomes to keep
 * apart: an event, nothing for a frame to be ignored, and a JsonError for a malformed one.
 */
#include "models/JsonError.h"
#include "realtime/RealtimeEndpoint.h"
#include "realtime/RealtimeFrameReader.h"
#include "realtime/RealtimeFrameWriter.h"

#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

// Merges several lambdas into one visitor by inheriting from each and exposing all their call
// operators. std::visit needs a handler for every alternative, so an event type added to
// RealtimeEvent without one stops this from compiling.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };

// A one-line picture of an event, so that a table row can name what a frame must become.
QString describe(const RealtimeEvent& event) {
    // Presence flags are spelled out so that a table row reads as plain words.
    const auto online = [](bool isOnline) { return isOnline ? u"online"_s : u"offline"_s; };
    return std::visit(
        Overloaded{
            [&](const JoinedEvent& joined) {
                // The presence part is optional: with it the picture is "joined bob online",
                // without it just "joined".
                return joined.presence ? u"joined %1 %2"_s.arg(joined.presence->userId,
                                                               online(joined.presence->isOnline))
                                       : u"joined"_s;
            },
            [](const ChatMessage& message) {
                // Shows room, id and text only; a wrong sender or sending time would not be
                // noticed through this picture.
                return u"message %1 %2 %3"_s.arg(message.roomId, message.messageId,
                                                 message.ciphertext);
            },
            [](const DeliveryAck& ack) { return u"ack %1 %2"_s.arg(ack.messageId, ack.status); },
            [&](const PresenceState& state) {
                return u"presence %1 %2"_s.arg(state.userId, online(state.isOnline));
            },
            [](const QueuedMessage& notice) {
                return u"queued %1 %2"_s.arg(notice.roomId, notice.messageId);
            },
            [](const MessageDeletedEvent& deleted) { return u"deleted "_s + deleted.messageId; },
            [](const MessageEditUpdate& edit) {
                return u"edited %1 %2 %3 %4"_s.arg(edit.roomId, edit.messageId, edit.ciphertext,
                                                   edit.editedAt);
            },
            [](const MessageReactionsUpdate& update) {
                // Starts with the room and message ids and adds one part per reaction, so two
                // thumbs-up on m1 in r1 read "reactions r1 m1 👍x2".
                QStringList parts{u"reactions"_s, update.roomId, update.messageId};
                for (const MessageReaction& reaction : update.reactions)
                    parts << u"%1x%2"_s.arg(reaction.emoji).arg(reaction.count);
                return parts.join(u' ');
            },
            [](const ServiceErrorEvent& error) { return u"error "_s + error.error; },
        },
        event);
}

} // namespace

class RealtimeFramesTest : public QObject {
    Q_OBJECT
private slots:
    // Host and port are kept, while path, query and fragment give way to "/ws". Only https leads
    // to wss; the other schemes in the table lead to ws.
    void endpointFollowsTheBaseUrl_data() {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("plain web with port") << "http://chat.example:8080"
                                             << "ws://chat.example:8080/ws";
        QTest::newRow("secure web") << "https://chat.example"
                                    << "wss://chat.example/ws";
        QTest::newRow("secure with port, path and query")
            << "https://chat.example:8443/api/v1?x=1#top"
            << "wss://chat.example:8443/ws";
        // QUrl lowercases the scheme while parsing, so capitals must not turn a secure address
        // into a plain one.
        QTest::newRow("scheme in capitals") << "HTTPS://chat.example"
                                            << "wss://chat.example/ws";
        QTest::newRow("other scheme") << "ftp://10.0.0.1:21/"
                                      << "ws://10.0.0.1:21/ws";
    }
    void endpointFollowsTheBaseUrl() {
        QFETCH(QString, baseUrl);
        QFETCH(QString, endpoint);
        QCOMPARE(realtimeEndpoint(QUrl(baseUrl)).toString(), endpoint);
    }

    // The event column holds the describe() text; an empty one means that the frame is valid JSON
    // but yields no event.
    void readsServiceFrames_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("event");
        QTest::newRow("joined without presence") << R"({"type":"joined"})"
                                                 << "joined";
        // An empty user id counts as no presence at all, even though the online flag is true.
        QTest::newRow("joined with empty presence user")
            << R"({"type":"joined","presenceUserId":"","presenceOnline":true})"
            << "joined";
        QTest::newRow("joined naming a user")
            << R"({"type":"joined","presenceUserId":"bob","presenceOnline":true})"
            << "joined bob online";
        // The string "true" is not accepted as a boolean, yet it is no error either: the user is
        // simply offline. The presence row with the number 1 follows the same rule.
        QTest::newRow("joined online only for JSON true")
            << R"({"type":"joined","presenceUserId":"bob","presenceOnline":"true"})"
            << "joined bob offline";
        QTest::newRow("message")
            << R"({"type":"message","roomId":"r1","messageId":"m1","senderId":"bob","ciphertext":"hi","sentAt":"2026-01-01T10:00:00.000Z"})"
            << "message r1 m1 hi";
        // A missing status and a null one both fall back to "sent".
        QTest::newRow("ack without status") << R"({"type":"ack","messageId":"m1"})"
                                            << "ack m1 sent";
        QTest::newRow("ack with null status") << R"({"type":"ack","messageId":"m1","status":null})"
                                              << "ack m1 sent";
        QTest::newRow("ack displayed") << R"({"type":"ack","messageId":"m1","status":"displayed"})"
                                       << "ack m1 displayed";
        QTest::newRow("presence") << R"({"type":"presence","userId":"bob","isOnline":true})"
                                  << "presence bob online";
        QTest::newRow("presence online as a number")
            << R"({"type":"presence","userId":"bob","isOnline":1})"
            << "presence bob offline";
        QTest::newRow("queued") << R"({"type":"queued","roomId":"r1","messageId":"m1"})"
                                << "queued r1 m1";
        QTest::newRow("deleted") << R"({"type":"message_deleted","messageId":"m1"})"
                                 << "deleted m1";
        // An event about a message is useless without its id, so an empty or absent id drops the
        // frame instead of raising an error. Edits and reactions are treated alike.
        QTest::newRow("deleted without id") << R"({"type":"message_deleted","messageId":""})"
                                            << "";
        QTest::newRow("edited")
            << R"({"type":"message_edited","roomId":"r1","messageId":"m1","ciphertext":"new","editedAt":"t"})"
            << "edited r1 m1 new t";
        QTest::newRow("edited without id") << R"({"type":"message_edited","ciphertext":"new"})"
                                           << "";
        // The bare 5 and the entry with an empty emoji are left out, and the readable reaction
        // beside them survives.
        QTest::newRow("reactions, unreadable elements skipped")
            << R"({"type":"message_reactions","roomId":"r1","messageId":"m1","reactions":[{"emoji":"👍","count":2},5,{"emoji":"","count":1}]})"
            << "reactions r1 m1 👍x2";
        QTest::newRow("reactions without id")
            << R"({"type":"message_reactions","reactions":[{"emoji":"👍","count":1}]})"
            << "";
        QTest::newRow("error with code") << R"({"type":"error","error":"forbidden"})"
                                         << "error forbidden";
        QTest::newRow("error null") << R"({"type":"error","error":null})"
                                    << "error socket_error";
        QTest::newRow("error absent") << R"({"type":"error"})"
                                      << "error socket_error";
        // An unknown or missing type is ignored, so a frame kind this client does not know cannot
        // break the connection's reader. Valid JSON that is not an object is ignored as well.
        QTest::newRow("unknown type") << R"({"type":"typing","userId":"bob"})"
                                      << "";
        QTest::newRow("no type") << R"({"messageId":"m1"})"
                                 << "";
        QTest::newRow("array") << R"([{"type":"joined"}])"
                               << "";
        QTest::newRow("number") << "42"
                                << "";
        QTest::newRow("string") << R"("joined")"
                                << "";
        QTest::newRow("null") << "null"
                              << "";
    }
    void readsServiceFrames() {
        QFETCH(QString, frame);
        QFETCH(QString, event);
        const std::optional<RealtimeEvent> read = readRealtimeFrame(frame);
        // No event is turned into an empty string, which matches the empty event column.
        QCOMPARE(read ? describe(*read) : QString(), event);
    }

    // A field of the wrong JSON type raises an error when it is a text member such as an id, an
    // error code or a time. That is stricter than the online flag and the reaction elements, which
    // are tolerated above.
    void rejectsUnreadableFrames_data() {
        QTest::addColumn<QString>("frame");
        QTest::newRow("type is a number") << R"({"type":7})";
        QTest::newRow("ack id is a number") << R"({"type":"ack","messageId":5})";
        QTest::newRow("error is an object") << R"({"type":"error","error":{"code":"x"}})";
        QTest::newRow("edit time is a boolean")
            << R"({"type":"message_edited","messageId":"m1","editedAt":true})";
        QTest::newRow("presence user is a list") << R"({"type":"presence","userId":[]})";
        // The closing brace is missing, so parsing itself fails; here the frame is rejected, not
        // ignored.
        QTest::newRow("not JSON") << R"({"type":"joined")";
        QTest::newRow("two values") << "1,2";
    }
    void rejectsUnreadableFrames() {
        QFETCH(QString, frame);
        // Passes only if a JsonError, or a type derived from it, leaves the reader.
        QVERIFY_THROWS_EXCEPTION(JsonError, readRealtimeFrame(frame));
    }

    // The expected frames are literal text, so moving a member or adding one breaks these rows
    // even where the JSON would mean the same.
    void writesFramesInProtocolOrder_data() {
        QTest::addColumn<ChatMessage>("message");
        QTest::addColumn<QString>("frame");

        ChatMessage plain;
        plain.roomId = u"r1"_s;
        plain.messageId = u"m1"_s;
        plain.senderId = u"alice"_s;
        plain.senderDeviceId = u"d1"_s;
        plain.ciphertext = u"Привет \"всем\""_s;
        plain.sentAt = u"2026-01-01T10:00:00.000Z"_s;
        // Delivery status and the pending flag are set here yet appear in no expected frame: they
        // are not sent.
        plain.deliveryStatus = u"pending"_s;
        plain.isPending = true;
        // The part shared by all rows. It starts after roomId so that a topic can be put in front
        // of it, and has no closing brace so that reply and forward members can follow. The quotes
        // in the text must come out escaped.
        const QString plainMembers =
            u"\"messageId\":\"m1\",\"senderId\":\"alice\",\"senderDeviceId\":\"d1\","
            u"\"ciphertext\":\"Привет \\\"всем\\\"\",\"sentAt\":\"2026-01-01T10:00:00.000Z\","
            u"\"kind\":\"text\""_s;
        QTest::newRow("plain") << plain
                               << uR"({"type":"message","roomId":"r1",)"_s + plainMembers + u'}';

        ChatMessage emptyTopic = plain;
        // An empty topic id must give exactly the frame of the plain message, with no topicId
        // member.
        emptyTopic.topicId = QString();
        QTest::newRow("empty topic left out")
            << emptyTopic << uR"({"type":"message","roomId":"r1",)"_s + plainMembers + u'}';

        ChatMessage inTopic = plain;
        // The topic is written directly after the room and before the message id.
        inTopic.topicId = u"t1"_s;
        QTest::newRow("topic") << inTopic
                               << uR"({"type":"message","roomId":"r1","topicId":"t1",)"_s +
                                      plainMembers + u'}';

        ChatMessage reply = plain;
        // A reference that is present but empty is still written with all five members, its kind
        // defaulting to "text". Presence decides here, not content, unlike the topic above.
        reply.replyTo = MessageReference{};
        // The five values land in the forwardOf members in order: id m0, sender bob, kind text,
        // text old, time t0. They follow the reply members.
        reply.forwardOf = MessageReference{u"m0"_s, u"bob"_s, u"text"_s, u"old"_s, u"t0"_s};
        QTest::newRow("reply with empty id, then forward")
            << reply
            << uR"({"type":"message","roomId":"r1",)"_s + plainMembers +
                   uR"(,"replyToMessageId":"","replyToSenderId":"","replyToKind":"text","replyToCiphertext":"","replyToSentAt":"")"_s +
                   uR"(,"forwardOfMessageId":"m0","forwardOfSenderId":"bob","forwardOfKind":"text","forwardOfCiphertext":"old","forwardOfSentAt":"t0"})"_s;
    }
    void writesFramesInProtocolOrder() {
        QFETCH(ChatMessage, message);
        QFETCH(QString, frame);
        QCOMPARE(QString::fromUtf8(realtime::messageFrame(message)), frame);
    }

    void writesJoinAndAckFrames() {
        // The token is a member of the join frame itself.
        QCOMPARE(realtime::joinFrame(u"r1"_s, u"secret"_s),
                 R"({"type":"join","roomId":"r1","authToken":"secret"})");
        QCOMPARE(
            realtime::ackFrame(u"r1"_s, u"m1"_s, u"d1"_s),
            R"({"type":"ack","roomId":"r1","messageId":"m1","deviceId":"d1","status":"displayed"})");
    }
};

// No event loop work is involved, but Qt Test still supplies the core application and the command
// line options.
QTEST_GUILESS_MAIN(RealtimeFramesTest)
#include "tst_realtimeframes.moc"
