// An inbox of 5 000 rooms: the merge of a freshly loaded contact list with the local activity,
// and one live message applied to the inbox and shown through the list model, and through
// the inbox screen's state.
#include "FixedInboxService.h"

#include "BenchPlatform.h"
#include "core/AppContext.h"
#include "core/SessionController.h"
#include "core/inbox/InboxController.h"
#include "core/inbox/InboxListModel.h"
#include "core/inbox/RoomActivityMap.h"
#include "features/chats/ChatsController.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QtTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int roomCount = 5000;

template <typename T> T runToEnd(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

// Alice's app over the fixed service with her inbox loaded, and a stream of new messages for
// it.
struct LoadedInbox {
    LoadedInbox()
        : service(bench::contactListBody(roomCount))
        , context(bench::benchPlatform(service.baseUrl()))
        , session(*context.sessionProvider())
        , inbox(*context.contactsProvider()) {
        AppContext::setCurrent(&context);
        if (!QTest::qWaitFor([this] { return session.state().hasRestored; }))
            qFatal("the stored session was never restored");
        runToEnd(session.save(Session{.authToken = u"bench-token"_s,
                                      .userId = u"alice"_s,
                                      .deviceId = u"d1"_s,
                                      .deviceName = u"bench"_s,
                                      .hasRestored = true}));
    }

    void load() { runToEnd(inbox.refresh()); }

    // A new newest message in another room each time, from `senderId`.
    ChatMessage applyNextMessage(const QString& senderId) {
        ++sequence;
        ChatMessage message;
        message.senderId = senderId;
        message.deliveryStatus = u"sent"_s;
        message.roomId = u"direct_alice__user%1"_s.arg((sequence * 7919) % roomCount);
        message.messageId = u"live-%1"_s.arg(sequence);
        message.sentAt = bench::timeAt(roomCount + sequence);
        inbox.applyMessage(message, u"Новое сообщение"_s);
        return message;
    }

    bench::FixedJsonService service;
    AppContext context;
    SessionController& session;
    InboxController& inbox;
    int sequence = 0;
};

} // namespace

class InboxBenchmark : public QObject {
    Q_OBJECT
private slots:
    void mergeOfALoadedList() {
        const QJsonObject body =
            QJsonDocument::fromJson(bench::contactListBody(roomCount)).object();
        const QList<Contact> contacts = Contact::listFromJson(body.value("contacts"_L1));
        RoomActivityMap activities;
        // The rooms the user wrote in or heard from since the last load.
        for (int index = 0; index < roomCount; index += 50) {
            activities.applyActivity(contacts.at(index).roomId,
                                     {u"m%1"_s.arg(index), u"Локальное сообщение"_s,
                                      bench::timeAt(roomCount + index), u"alice"_s, u"sent"_s});
        }
        QList<Contact> merged;
        QBENCHMARK {
            merged = activities.mergeContactsWithLocalActivity(contacts);
        }
        QCOMPARE(merged.size(), roomCount);
    }

    void applyMessageWithTheListModel() {
        LoadedInbox loaded;
        InboxListModel model(&loaded.inbox, &loaded.session, {});
        loaded.load();
        QCOMPARE(model.count(), roomCount);

        // Each call brings a new newest message to another room, which moves to the top.
        ChatMessage message;
        QBENCHMARK {
            message = loaded.applyNextMessage(u"alice"_s);
        }
        QCOMPARE(model.data(model.index(0), InboxListModel::RoomIdRole).toString(), message.roomId);
    }

    // The same message as the inbox screen sees it: its rows, filter and highlights.
    void applyMessageOnTheInboxScreen() {
        LoadedInbox loaded;
        ChatsController screen(loaded.context);
        loaded.load();
        QCOMPARE(screen.rows()->count(), roomCount);

        ChatMessage message;
        QBENCHMARK {
            message = loaded.applyNextMessage(u"user1"_s);
        }
        QCOMPARE(screen.rows()->data(screen.rows()->index(0), InboxListModel::RoomIdRole),
                 QVariant(message.roomId));
        QVERIFY(screen.rows()->isHighlighted(message.roomId));
    }
};

// Reports the median of several runs unless the command line asks otherwise.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InboxBenchmark benchmark;
    QStringList arguments = app.arguments();
    if (!arguments.contains(u"-median"_s))
        arguments << u"-median"_s << u"9"_s;
    return QTest::qExec(&benchmark, arguments);
}

#include "bench_inbox.moc"
