// An inbox of 5 000 rooms: the merge of a freshly loaded contact list with the local activity,
// and one live message applied to the inbox and shown through the list model, and through
// the inbox screen's state.
#include "api/ApiClient.h"
#include "core/SessionController.h"
#include "core/SessionRepository.h"
#include "core/inbox/InboxController.h"
#include "core/inbox/InboxListModel.h"
#include "core/inbox/RoomActivityMap.h"
#include "features/chats/ChatsController.h"
#include "platform/InMemoryPreferences.h"
#include "platform/InMemorySecureStore.h"

#include <QCoroTask>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int roomCount = 5000;

QString timeAt(int minute) {
    return QDateTime::fromSecsSinceEpoch(1767225600 + minute * 60, Qt::UTC)
        .toString(Qt::ISODateWithMs);
}

// Mostly text previews, every tenth an attachments payload as the service sends it.
QJsonObject contactJson(int index) {
    const QString preview =
        index % 10 == 0
            ? uR"({"attachments":[{"fileName":"a.jpg","mimeType":"image/jpeg","sizeBytes":1024}]})"_s
            : u"Сообщение номер %1 в комнате"_s.arg(index);
    return {{u"roomId"_s, u"direct_alice__user%1"_s.arg(index)},
            {u"kind"_s, u"direct"_s},
            {u"label"_s, u"Пользователь %1"_s.arg(index)},
            {u"userId"_s, u"user%1"_s.arg(index)},
            {u"members"_s, QJsonArray{u"alice"_s, u"user%1"_s.arg(index)}},
            {u"unreadCount"_s, index % 3},
            {u"lastMessagePreview"_s, preview},
            {u"lastMessageAt"_s, timeAt(index)},
            {u"lastMessageSenderId"_s, u"user%1"_s.arg(index)},
            {u"lastMessageDeliveryStatus"_s, u"displayed"_s}};
}

QByteArray contactListBody() {
    QJsonArray contacts;
    for (int index = 0; index < roomCount; ++index)
        contacts.append(contactJson(index));
    return QJsonDocument(QJsonObject{{u"contacts"_s, contacts}}).toJson(QJsonDocument::Compact);
}

// Answers every HTTP request on loopback with the same JSON body.
class FixedJsonService : public QTcpServer {
public:
    explicit FixedJsonService(QByteArray body)
        : m_response("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write(m_response);
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    QUrl baseUrl() const { return QUrl(u"http://127.0.0.1:%1"_s.arg(serverPort())); }

private:
    QByteArray m_response;
};

template <typename T> T runToEnd(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

// Alice's inbox loaded from the fixed service, and a stream of new messages for it.
struct LoadedInbox {
    LoadedInbox()
        : service(contactListBody())
        , api(service.baseUrl())
        , repository(secureStore, preferences)
        , session(repository)
        , inbox(api, session) {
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
        message.sentAt = timeAt(roomCount + sequence);
        inbox.applyMessage(message, u"Новое сообщение"_s);
        return message;
    }

    FixedJsonService service;
    ApiClient api;
    InMemorySecureStore secureStore;
    InMemoryPreferences preferences;
    SessionRepository repository;
    SessionController session;
    InboxController inbox;
    int sequence = 0;
};

} // namespace

class InboxBenchmark : public QObject {
    Q_OBJECT
private slots:
    void mergeOfALoadedList() {
        const QJsonObject body = QJsonDocument::fromJson(contactListBody()).object();
        const QList<Contact> contacts = Contact::listFromJson(body.value("contacts"_L1));
        RoomActivityMap activities;
        // The rooms the user wrote in or heard from since the last load.
        for (int index = 0; index < roomCount; index += 50) {
            activities.applyActivity(contacts.at(index).roomId,
                                     {u"m%1"_s.arg(index), u"Локальное сообщение"_s,
                                      timeAt(roomCount + index), u"alice"_s, u"sent"_s});
        }
        QList<Contact> merged;
        QBENCHMARK {
            merged = activities.mergeContactsWithLocalActivity(contacts);
        }
        QCOMPARE(merged.size(), roomCount);
    }

    void applyMessageWithTheListModel() {
        LoadedInbox loaded;
        InboxListModel model;
        model.setInbox(&loaded.inbox);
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
        ChatsController screen;
        screen.setSession(&loaded.session);
        screen.setInbox(&loaded.inbox);
        loaded.load();
        QCOMPARE(screen.rows()->count(), roomCount);

        ChatMessage message;
        QBENCHMARK {
            message = loaded.applyNextMessage(u"user1"_s);
        }
        QCOMPARE(screen.rows()->data(screen.rows()->index(0), ChatsListModel::RoomIdRole),
                 QVariant(message.roomId));
        QVERIFY(screen.isHighlighted(message.roomId));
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
