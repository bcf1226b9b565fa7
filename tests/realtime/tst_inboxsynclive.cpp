/*
 * Runs the synchroniser in alice's context against the real service while bob posts through the
 * fixture. One message is followed all the way: announcement and banner, alice's inbox preview,
 * then the delivery status that bob reads back. Each stage is awaited before the next is checked,
 * and a final stretch of polling shows that nothing is announced twice.
 */
#include "core/inbox/InboxFixture.h"

#include "core/inbox/InboxController.h"
#include "realtime/InboxSyncController.h"
#include "support/AwaitTask.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace zelk {

// The synchroniser between two people on the real service: bob writes while alice has no
// conversation open.
class InboxSyncLiveTest : public QObject {
    Q_OBJECT

private slots:
    void messageReachesTheInboxOnceAndTheSenderSeesItReceived() {
        test::InboxFixture f;
        auto context = f.aliceContext();
        // Declared after the context it refers to, so it is destroyed first.
        InboxSyncController bridge(*context, {.syncInterval = 100ms});
        QSignalSpy announced(&bridge, &InboxSyncController::messageAnnounced);

        f.post(f.bob, u"Привет, Алиса"_s, u"text"_s, ChatMessage::currentSentAt());
        QTRY_COMPARE(announced.size(), 1);
        QCOMPARE(bridge.bannerText(), u"Новое сообщение: Привет, Алиса"_s);
        QCOMPARE(announced.first().at(0).toString(), f.directRoomId);

        const auto alicePreview = [&] {
            for (const Contact& row : context->contactsProvider()->contacts()) {
                if (row.roomId == f.directRoomId)
                    return row.lastMessagePreview;
            }
            return QString();
        };
        QTRY_COMPARE(alicePreview(), u"Привет, Алиса"_s);
        // Asks the service directly with bob's token, so the status is what the service reports to
        // him and not something alice's side keeps.
        const auto bobSees = [&] {
            const QJsonArray rows = f.http.get(u"/v1/contact-list"_s, f.bob.token)
                                        .json()
                                        .value("contacts"_L1)
                                        .toArray();
            for (const QJsonValue& row : rows) {
                if (row["roomId"_L1].toString() == f.directRoomId)
                    return row["lastMessageDeliveryStatus"_L1].toString();
            }
            return QString();
        };
        QTRY_COMPARE(bobSees(), u"received"_s);

        // Later polls find the queue empty: no second banner.
        const int polls = test::InboxFixture::requests(u"GET /v1/messages/offline"_s);
        QTRY_VERIFY(test::InboxFixture::requests(u"GET /v1/messages/offline"_s) >= polls + 2);
        QCOMPARE(announced.size(), 1);
        // Lets a running inbox refresh finish before the context is destroyed.
        test::await(context->contactsProvider()->refresh());
    }
};

} // namespace zelk

QTEST_GUILESS_MAIN(zelk::InboxSyncLiveTest)
#include "tst_inboxsynclive.moc"
