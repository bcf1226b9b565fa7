// A conversation of 10 000 loaded messages in its list model: one live message, an older page
// of 15, one acknowledgement and one reaction update; 1 000 live messages in a row; resident
// memory per loaded message.
#include "features/chat/ChatMessageListModel.h"
#include "features/chat/LiveMergeRules.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int loadedCount = 10000;
constexpr int pageSize = 15;

// Send times one second apart from a fixed start; index 0 is the oldest.
QString timeAt(qint64 index) {
    static const QDateTime start =
        QDateTime::fromString(u"2026-01-01T00:00:00.000Z"_s, Qt::ISODateWithMs);
    // Negative indexes work too and give times before the start: -1 is 2025-12-31T23:59:59.000Z.
    // The older pages rely on this.
    return start.addSecs(index).toString(Qt::ISODateWithMs);
}

// The prefix keeps the ids of separately made groups apart, such as "m1" and "old-1".
ChatMessage messageAt(qint64 index, const QString& idPrefix = u"m"_s) {
    ChatMessage message;
    message.messageId = idPrefix + QString::number(index);
    message.roomId = u"direct_alice__bob"_s;
    message.senderId = index % 2 ? u"alice"_s : u"bob"_s;
    message.senderDeviceId = u"device-1"_s;
    message.ciphertext = u"Сообщение номер %1: обычная строка переписки средней длины"_s.arg(index);
    message.sentAt = timeAt(index);
    // Starts every message unacknowledged, so that `oneAcknowledgement` has a flag to clear and
    // can check that it did.
    message.isPending = true;
    // Every tenth message has a reaction, "m5000" among them, so the reaction benchmark merges
    // into an existing list.
    if (index % 10 == 0)
        message.reactions = {{u"👍"_s, 2, false}};
    return message;
}

// Oldest first, while row 0 of the model is the newest message.
QList<ChatMessage> loadedConversation() {
    QList<ChatMessage> messages;
    messages.reserve(loadedCount);
    for (int index = 0; index < loadedCount; ++index)
        messages.append(messageAt(index));
    return messages;
}

qint64 residentBytes() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages: 2560 pages of 4096 bytes are
    // 10485760 bytes. A missing field counts as 0.
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

class ChatMessagesBenchmark : public QObject {
    Q_OBJECT
private slots:
    // First, while the heap holds nothing freed that the load could reuse.
    void residentMemoryPerMessage() {
        const qint64 before = residentBytes();
        auto model = std::make_unique<ChatMessageListModel>();
        model->setMessages(loadedConversation());
        // The list passed in was a temporary, already destroyed here, while the model is still
        // alive. Freed heap pages not yet returned to the system still count.
        const qint64 after = residentBytes();
        qInfo("resident memory per loaded message: %.0f bytes",
              double(after - before) / loadedCount);
        QCOMPARE(model->count(), loadedCount);
    }
    void oneLiveMessage() {
        ChatMessageListModel model;
        model.setMessages(loadedConversation());
        // Loaded ids end at "m9999", so counting on from 10000 makes each upsert a new, newest
        // message instead of a replacement.
        qint64 next = loadedCount;
        QBENCHMARK {
            model.upsertMessage(messageAt(next++));
        }
        QCOMPARE(model.messageAtRow(0).messageId, u"m%1"_s.arg(next - 1));
    }

    void olderPageOf15() {
        ChatMessageListModel model;
        // One model takes all 300 pages, so it grows from 10000 to 14500 messages during the run.
        model.setMessages(loadedConversation());
        // Timed one by one so that making the pages is not measured: the median of 300 merges.
        qint64 oldest = 0;
        QList<qint64> nanoseconds;
        for (int run = 0; run < 300; ++run) {
            QList<ChatMessage> page;
            // Indexes count down while each message goes to the front, so a page is oldest first:
            // the first run holds -15 to -1, the next -30 to -16.
            for (int index = 0; index < pageSize; ++index)
                page.prepend(messageAt(--oldest, u"old"_s));
            QElapsedTimer timer;
            timer.start();
            model.mergeOlderPage(page);
            nanoseconds.append(timer.nsecsElapsed());
        }
        // `at(size / 2)` below is the median only once the times are sorted.
        std::sort(nanoseconds.begin(), nanoseconds.end());
        qInfo("older page of %d merged: median %.4f ms", pageSize,
              nanoseconds.at(nanoseconds.size() / 2) / 1e6);
        QCOMPARE(model.messages().constFirst().messageId, u"old%1"_s.arg(oldest));
        // The full sum shows that no page was dropped or taken for duplicates.
        QCOMPARE(model.count(), loadedCount + 300 * pageSize);
    }

    void oneAcknowledgement() {
        ChatMessageListModel model;
        model.setMessages(loadedConversation());
        // Ids go round from "m0" to "m9999" and start over, so past 10000 iterations the messages
        // are already acknowledged. "m0" is updated in the first iteration, so the check at the
        // end holds however few are run.
        qint64 next = 0;
        QBENCHMARK {
            const QString id = u"m%1"_s.arg(next++ % loadedCount);
            model.updateMessage(id, [](const ChatMessage& message) {
                return message.copyWith(
                    {.deliveryStatus = mergeDeliveryStatus(message.deliveryStatus, u"received"_s),
                     .isPending = false,
                     .hasSendError = false});
            });
        }
        QVERIFY(!model.find(u"m0"_s)->isPending);
    }

    void oneReactionUpdate() {
        ChatMessageListModel model;
        model.setMessages(loadedConversation());
        // The first broadcast carries 2, the count "m5000" already has, and brings in the second
        // emoji; each later one raises the first count by one. The final check expects the last
        // count sent, not a sum.
        int count = 1;
        QBENCHMARK {
            const QList<MessageReaction> broadcast{{u"👍"_s, ++count, false}, {u"❤"_s, 1, false}};
            model.updateMessage(u"m5000"_s, [&](const ChatMessage& message) {
                return message.copyWith(
                    {.reactions = mergeReactionUpdate(message.reactions, broadcast)});
            });
        }
        QCOMPARE(model.find(u"m5000"_s)->reactions.constFirst().count, count);
    }

    void thousandLiveMessagesWithoutReset() {
        ChatMessageListModel model;
        model.setMessages(loadedConversation());
        // The spies are attached after the load, so whatever signals `setMessages` emits are not
        // counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QElapsedTimer timer;
        timer.start();
        for (int index = 0; index < 1000; ++index)
            model.upsertMessage(messageAt(loadedCount + index));
        qInfo("1000 live messages: %.2f ms, %lld resets, %lld row inserts",
              timer.nsecsElapsed() / 1e6, static_cast<long long>(resets.size()),
              static_cast<long long>(inserts.size()));
        QCOMPARE(resets.size(), 0);
        // Exactly one insert signal per message: joining several messages into one signal would
        // fail here too.
        QCOMPARE(inserts.size(), 1000);
    }
};

// Reports the median of several runs unless the command line asks otherwise.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ChatMessagesBenchmark benchmark;
    QStringList arguments = app.arguments();
    // Only the exact argument "-median" is looked for; if it is given, the list goes on unchanged.
    // `arguments()` keeps the program name first, where `qExec` expects it.
    if (!arguments.contains(u"-median"_s))
        arguments << u"-median"_s << u"9"_s;
    return QTest::qExec(&benchmark, arguments);
}

#include "bench_chat_messages.moc"
