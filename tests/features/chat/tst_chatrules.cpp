// The pure rules of an open conversation: status and reaction merges, topics, bot rooms,
// realtime failure classes and the local copies of outgoing messages.
#include "features/chat/BotRules.h"
#include "features/chat/LiveMergeRules.h"
#include "features/chat/OutgoingMessages.h"
#include "features/chat/RealtimeErrorRules.h"
#include "features/chat/TopicRules.h"

#include <QRegularExpression>
#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

using Reactions = QList<MessageReaction>;
using OptionalText = std::optional<QString>;

// Table-driven Qt Test cases call plain functions with values and compare the results, with no
// network, storage or window involved. A slot ending in _data fills a table, and Qt Test then runs
// the slot of the same name once per row, where QFETCH reads the columns back by name and type;
// forwardCopy has no table and runs once. The metatype declarations let lists of reactions and
// optional strings serve as column types. The cases share only the constant session alice, so they
// do not depend on the order they run in.
Q_DECLARE_METATYPE(Reactions)
Q_DECLARE_METATYPE(OptionalText)

namespace {

// Leaves the other fields at their defaults, so the topic is the only thing that can change the
// outcome of isMessageInTopic.
ChatMessage messageInTopic(const OptionalText& topicId) {
    ChatMessage message;
    message.topicId = topicId;
    return message;
}

// The sender for the outgoing copies below; its userId and deviceId must reappear in the built
// message as senderId and senderDeviceId.
const Session alice{.authToken = u"token"_s,
                    .userId = u"alice"_s,
                    .deviceId = u"alice-laptop"_s,
                    .deviceName = u"laptop"_s,
                    .hasRestored = true};

} // namespace

// A new case must be a private slot, since Qt Test finds the functions to run through the
// meta-object.
class ChatRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Column names and types must match the QFETCH lines of the slot below, and values are
    // streamed in the order the columns were added.
    void deliveryStatusOnlyMovesForward_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("merged");
        QTest::newRow("sent then received") << u"sent"_s << u"received"_s << u"received"_s;
        QTest::newRow("sent then displayed") << u"sent"_s << u"displayed"_s << u"displayed"_s;
        QTest::newRow("received after displayed")
            << u"displayed"_s << u"received"_s << u"displayed"_s;
        // Updates may arrive late: a "sent" that follows "displayed" must not lower the status
        // again.
        QTest::newRow("sent after displayed") << u"displayed"_s << u"sent"_s << u"displayed"_s;
        QTest::newRow("same status") << u"received"_s << u"received"_s << u"received"_s;
        // "delivered" is not a status the merge knows, so it is ignored rather than stored, even
        // though it reads like progress.
        QTest::newRow("unknown incoming keeps current")
            << u"received"_s << u"delivered"_s << u"received"_s;
        QTest::newRow("pending incoming keeps current") << u"sent"_s << u"pending"_s << u"sent"_s;
        // A current "pending" ranks level with "sent", so a higher status such as "received"
        // replaces it.
        QTest::newRow("unknown current ranks as sent")
            << u"pending"_s << u"received"_s << u"received"_s;
        // Equal rank is not a step forward: "pending" and "sent" tie, and the current value stays.
        // A merge that used "at least as high" instead of "higher" would break this row.
        QTest::newRow("unknown current and sent") << u"pending"_s << u"sent"_s << u"pending"_s;
        QTest::newRow("empty incoming") << u"sent"_s << QString() << u"sent"_s;
    }
    void deliveryStatusOnlyMovesForward() {
        QFETCH(QString, current);
        QFETCH(QString, incoming);
        QFETCH(QString, merged);
        QCOMPARE(mergeDeliveryStatus(current, incoming), merged);
    }

    // The values of a reaction are the emoji, its count and whether this user set it. The
    // broadcast decides which emoji exist, their counts and their order; the own mark comes from
    // the current list alone.
    void reactionBroadcastKeepsOwnMarks_data() {
        QTest::addColumn<Reactions>("current");
        QTest::addColumn<Reactions>("incoming");
        QTest::addColumn<Reactions>("merged");
        const MessageReaction mineHeart{u"❤"_s, 1, true};
        QTest::newRow("own mark stays, new emoji unmarked")
            << Reactions{mineHeart} << Reactions{{u"❤"_s, 2, false}, {u"👍"_s, 1, false}}
            << Reactions{{u"❤"_s, 2, true}, {u"👍"_s, 1, false}};
        // Here the thumb drops from 4 to 1 and the heart moves to the front with 3, yet the heart
        // keeps its mark because the current list had it.
        QTest::newRow("broadcast order and counts win")
            << Reactions{{u"👍"_s, 4, false}, mineHeart}
            << Reactions{{u"❤"_s, 3, false}, {u"👍"_s, 1, false}}
            << Reactions{{u"❤"_s, 3, true}, {u"👍"_s, 1, false}};
        QTest::newRow("emoji gone from broadcast is dropped")
            << Reactions{mineHeart} << Reactions{} << Reactions{};
        // The heart arrives with count 2 and marked as own, but the current list has it unmarked,
        // so the result takes the 2 and leaves the mark off.
        QTest::newRow("a mark the broadcast claims is not taken")
            << Reactions{{u"❤"_s, 1, false}} << Reactions{{u"❤"_s, 2, true}}
            << Reactions{{u"❤"_s, 2, false}};
    }
    void reactionBroadcastKeepsOwnMarks() {
        QFETCH(Reactions, current);
        QFETCH(Reactions, incoming);
        QFETCH(Reactions, merged);
        QCOMPARE(mergeReactionUpdate(current, incoming), merged);
    }

    void topicIds_data() {
        QTest::addColumn<OptionalText>("topicId");
        QTest::addColumn<QString>("normalized");
        // Values are wrapped in OptionalText explicitly because a streamed value must have exactly
        // the column's type; a bare string would not fit.
        QTest::newRow("absent") << OptionalText() << u"general"_s;
        QTest::newRow("empty") << OptionalText(u""_s) << u"general"_s;
        QTest::newRow("blank") << OptionalText(u"  "_s) << u"general"_s;
        QTest::newRow("general") << OptionalText(u"general"_s) << u"general"_s;
        QTest::newRow("padded id") << OptionalText(u" t1 "_s) << u"t1"_s;
    }
    // One table checks two functions: the normalized id also predicts which topic the message
    // belongs to. For " t1 " in a group, the general topic must reject the message and "t1" must
    // accept it.
    void topicIds() {
        QFETCH(OptionalText, topicId);
        QFETCH(QString, normalized);
        QCOMPARE(normalizeTopicId(topicId), normalized);
        // Only group rooms keep topics apart.
        QCOMPARE(isMessageInTopic(messageInTopic(topicId), true, u"general"_s),
                 normalized == u"general"_s);
        QCOMPARE(isMessageInTopic(messageInTopic(topicId), true, u"t1"_s), normalized == u"t1"_s);
        QVERIFY(isMessageInTopic(messageInTopic(topicId), false, u"t1"_s));
    }

    // The two expected columns differ on purpose. Requests name the general topic explicitly,
    // while an outgoing message leaves its topic unset there; outside a group both are unset, even
    // if a topic is active.
    void topicsOfRequests_data() {
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<QString>("activeTopicId");
        QTest::addColumn<OptionalText>("forRequests");
        QTest::addColumn<OptionalText>("forOutgoing");
        QTest::newRow("direct room")
            << u"direct_a__b"_s << u"t1"_s << OptionalText() << OptionalText();
        QTest::newRow("group, general topic")
            << u"group_1"_s << u"general"_s << OptionalText(u"general"_s) << OptionalText();
        QTest::newRow("group, no topic chosen")
            << u"group_1"_s << QString() << OptionalText(u"general"_s) << OptionalText();
        QTest::newRow("group, a topic")
            << u"group_1"_s << u"t1"_s << OptionalText(u"t1"_s) << OptionalText(u"t1"_s);
        // Only the outgoing id is trimmed: for " t1 " requests keep the spaces and the message
        // carries "t1".
        QTest::newRow("group, padded topic sent trimmed")
            << u"group_1"_s << u" t1 "_s << OptionalText(u" t1 "_s) << OptionalText(u"t1"_s);
        // "my_group_1" contains the group prefix but does not start with it, so it counts as no
        // group and its topic is dropped.
        QTest::newRow("prefix must lead")
            << u"my_group_1"_s << u"t1"_s << OptionalText() << OptionalText();
    }
    void topicsOfRequests() {
        QFETCH(QString, roomId);
        QFETCH(QString, activeTopicId);
        QFETCH(OptionalText, forRequests);
        QFETCH(OptionalText, forOutgoing);
        const bool group = isGroupRoomId(roomId);
        QCOMPARE(topicIdForRequests(group, activeTopicId), forRequests);
        QCOMPARE(topicIdForOutgoing(group, activeTopicId), forOutgoing);
    }

    // The expected status doubles as the bot flag: "displayed" marks a bot contact and "sent" any
    // other.
    void botRooms_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("status");
        QTest::newRow("zelk_ai") << u"direct"_s << u"zelk_ai"_s << u"displayed"_s;
        // Matching ignores case and outer spaces. The name contains neither "ai" nor "bot", so the
        // two rows below do not cover the rule that accepts it.
        QTest::newRow("upper case, padded")
            << u"direct"_s << u" ZELK_QUILLMOR "_s << u"displayed"_s;
        // The "ai" may sit anywhere after the prefix, here inside "maintenance".
        QTest::newRow("zelk_ prefix with ai")
            << u"direct"_s << u"zelk_maintenance"_s << u"displayed"_s;
        QTest::newRow("zelk_ prefix with bot") << u"direct"_s << u"zelk_robot"_s << u"displayed"_s;
        QTest::newRow("bot_ prefix") << u"direct"_s << u"bot_weather"_s << u"displayed"_s;
        QTest::newRow("_bot suffix") << u"direct"_s << u"my_bot"_s << u"displayed"_s;
        QTest::newRow("zelkai has no prefix") << u"direct"_s << u"zelkai"_s << u"sent"_s;
        QTest::newRow("person") << u"direct"_s << u"maria"_s << u"sent"_s;
        QTest::newRow("no user") << u"direct"_s << QString() << u"sent"_s;
        // The id alone would match the suffix rule, but a room of kind "group" is not a bot
        // contact.
        QTest::newRow("group named like a bot") << u"group"_s << u"my_bot"_s << u"sent"_s;
    }
    void botRooms() {
        QFETCH(QString, kind);
        QFETCH(QString, userId);
        QFETCH(QString, status);
        Contact contact;
        contact.roomId = u"room"_s;
        contact.kind = kind;
        // The "no user" row passes a null string, which leaves userId at its default instead of
        // assigning an empty id.
        if (!userId.isNull())
            contact.userId = userId;
        QCOMPARE(deliveryStatusForTarget(contact), status);
        QCOMPARE(isBotContact(contact), status == u"displayed"_s);
    }

    // The transport column is an input, passed on with the text; transient and uiError are the
    // expected results. The two answers are independent: a closed connection is transient without
    // being a UI error, and the realtime notices are the reverse.
    void realtimeFailures_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("transport");
        QTest::addColumn<bool>("transient");
        QTest::addColumn<bool>("uiError");
        QTest::newRow("join timeout") << u"join_timeout"_s << false << true << true;
        QTest::newRow("closed before join") << u"socket_closed"_s << false << true << true;
        QTest::newRow("closed connection")
            << u"Connection closed by peer"_s << false << true << false;
        QTest::newRow("transport description") << u"Connection refused"_s << true << true << false;
        QTest::newRow("http receive timeout")
            << u"RequestFailure [receive timeout]: x"_s << false << true << true;
        QTest::newRow("refused by the service") << u"forbidden"_s << false << false << false;
        QTest::newRow("unknown") << u"unknown_error"_s << false << false << false;
        QTest::newRow("realtime notice")
            << u"Realtime временно недоступен. Сообщения отправятся обычным способом."_s << false
            << false << true;
        QTest::newRow("other realtime notice")
            << u"Проблема с realtime: x"_s << false << false << true;
        QTest::newRow("load notice")
            << u"Не удалось загрузить сообщения: x"_s << false << false << false;
    }
    void realtimeFailures() {
        QFETCH(QString, text);
        QFETCH(bool, transport);
        QFETCH(bool, transient);
        QFETCH(bool, uiError);
        QCOMPARE(isTransientRealtimeError(text, transport), transient);
        QCOMPARE(isRealtimeUiError(text), uiError);
    }

    // In these rows the bot room starts as "displayed" and not pending, while the others start as
    // "sent" and pending.
    void textMessageCopy_data() {
        QTest::addColumn<bool>("botRoom");
        QTest::addColumn<OptionalText>("topicId");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("pending");
        QTest::newRow("person") << false << OptionalText() << false << u"sent"_s << true;
        QTest::newRow("bot room") << true << OptionalText() << false << u"displayed"_s << false;
        QTest::newRow("group topic with reply")
            << false << OptionalText(u"t1"_s) << true << u"sent"_s << true;
    }
    void textMessageCopy() {
        QFETCH(bool, botRoom);
        QFETCH(OptionalText, topicId);
        QFETCH(bool, reply);
        QFETCH(QString, status);
        QFETCH(bool, pending);
        ChatMessage quoted;
        quoted.messageId = u"m1"_s;
        quoted.senderId = u"bob"_s;
        quoted.ciphertext = u"вопрос"_s;
        quoted.sentAt = u"2026-03-01T10:00:00.000Z"_s;
        // Wrapping the reference in an optional gives both branches a common type; without a reply
        // the builder receives nullopt.
        const auto replyTo = reply ? std::optional(toReference(quoted)) : std::nullopt;

        const ChatMessage message =
            buildTextMessage(alice, {u"room1"_s, botRoom, topicId}, u"  привет \n"_s, replyTo);

        // The id varies from run to run, so only its shape is checked: a lower-case prefix, 16
        // digits, an underscore and one to four digits, as in "x1234567890123456_42". The prefix
        // class accepts digits too, so a longer run of digits also passes.
        QVERIFY(QRegularExpression(u"^[a-z0-9_]+\\d{16}_\\d{1,4}$"_s)
                    .match(message.messageId)
                    .hasMatch());
        QCOMPARE(message.roomId, u"room1"_s);
        QCOMPARE(message.senderId, alice.userId);
        QCOMPARE(message.senderDeviceId, alice.deviceId);
        // The outer spaces and the newline of the input are trimmed before the text is stored.
        QCOMPARE(message.ciphertext, u"привет"_s);
        QCOMPARE(message.kind, u"text"_s);
        // The time depends on the clock, so only the closing Z, the UTC mark, can be compared.
        QVERIFY(message.sentAt.endsWith(u'Z'));
        QCOMPARE(message.deliveryStatus, status);
        QCOMPARE(message.topicId, topicId);
        QCOMPARE(message.replyTo, replyTo);
        QCOMPARE(message.forwardOf, std::nullopt);
        QVERIFY(message.reactions.isEmpty());
        QCOMPARE(message.isPending, pending);
        QVERIFY(!message.hasSendError);
    }

    // A forward keeps its own text empty and carries the original in forwardOf, not in replyTo.
    // The target omits the topic, which falls back to its default, and its bot flag gives the same
    // "displayed", not pending state as a text message.
    void forwardCopy() {
        const MessageReference reference{u"m1"_s, u"bob"_s, u"text"_s, u"вопрос"_s, u"t"_s};
        const ChatMessage forward =
            buildForwardMessage(alice, {u"direct_alice__zelk_ai"_s, true}, reference);
        QCOMPARE(forward.kind, u"forward"_s);
        QCOMPARE(forward.ciphertext, QString());
        QCOMPARE(forward.forwardOf, reference);
        QCOMPARE(forward.replyTo, std::nullopt);
        QCOMPARE(forward.deliveryStatus, u"displayed"_s);
        QVERIFY(!forward.isPending);
    }
};

// Supplies main with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(ChatRulesTest)
#include "tst_chatrules.moc"
