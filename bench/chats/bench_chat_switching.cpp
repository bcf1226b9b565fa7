// Switching conversations with Alt+Down through 20 chats of the service (on a thread of its
// own, as its own process would be), in a 1280 × 800 window with the inbox and the
// conversation side by side, rendered offscreen frame by frame, with the app's own microphone
// layer: for every switch, the time from the key press to the next frame and whether that
// frame shows the new chat loading, and the time to the first frame that shows its messages,
// split into its steps: the history request made, the service at work on it and its answer
// sent, the answer read on the window's thread, the list filled with its rows made, the rows
// laid out, the frame drawn.
#include "ServerTestClient.h"
#include "TestServer.h"

#include "BenchPlatform.h"
#include "ServiceThread.h"
#include "SignedInApp.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "features/chat/ChatRoomController.h"
#include "platform/QtAudioRecorder.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int chatCount = 20;
constexpr int messagesPerChat = 40;

// `owner`'s inbox: one direct chat with each of `chatCount` people, every one holding
// `messagesPerChat` messages, the newest chats a minute apart so the inbox order is fixed.
void fillInbox(TestServer& server, ServerTestClient& http, const TestUser& owner) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int chat = 0; chat < chatCount; ++chat) {
        const TestUser peer = server.signUp(u"peer%1"_s.arg(chat, 2, 10, QChar(u'0')));
        const QString room = http.openDirect(owner, peer.userId);
        for (int i = 0; i < messagesPerChat; ++i) {
            const TestUser& sender = i % 2 ? owner : peer;
            const QString sentAt = start.addSecs(chat * 60 + i).toString(Qt::ISODateWithMs);
            http.sendMessage(sender, room, u"c%1-m%2"_s.arg(chat).arg(i),
                             u"Сообщение %1 в чате %2: обычная строка переписки"_s.arg(i).arg(chat),
                             {{"sentAt", sentAt}});
        }
    }
}

QQuickItem* findShown(QQuickItem* root, const QString& name) {
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findShown(child, name))
            return found;
    }
    return nullptr;
}

// The conversation beside the inbox, when one is shown.
QObject* openConversation(QQuickWindow* window) {
    QQuickItem* pane = findShown(window->contentItem(), u"conversationPane"_s);
    auto* screen = pane ? pane->property("item").value<QQuickItem*>() : nullptr;
    return screen ? screen->findChild<QObject*>(u"chatRoomController"_s) : nullptr;
}

bool showsMessages(QObject* conversation) {
    if (!conversation || conversation->property("isLoading").toBool())
        return false;
    auto* rows = conversation->property("messages").value<QAbstractItemModel*>();
    return rows && rows->rowCount() > 0;
}

struct Spread {
    double median = 0;
    double p95 = 0;
    double slowest = 0;
};

Spread spread(QList<double> times) {
    std::sort(times.begin(), times.end());
    const qsizetype n = times.size();
    return {times.at(n / 2), times.at(std::min(n - 1, n * 95 / 100)), times.last()};
}

void printSpread(const char* what, const QList<double>& times) {
    const Spread s = spread(times);
    std::printf("  %-36s median %6.1f ms, 95th %6.1f ms, slowest %6.1f ms\n", what, s.median, s.p95,
                s.slowest);
}

using SteadyClock = std::chrono::steady_clock;

// The service's own line for each answer with a room's history, read on the service's
// thread: when its work on the request began and when the answer went out. Its other lines
// are left out; anything else goes on to the usual output.
struct ServiceLog {
    static inline std::atomic<SteadyClock::rep> received{0};
    static inline std::atomic<SteadyClock::rep> sent{0};
    static inline QtMessageHandler next = nullptr;

    static void read(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (qstrcmp(context.category, "zelk.server") != 0) {
            next(type, context, text);
            return;
        }
        if (!text.startsWith(u"GET "_s) || !text.contains(u"/messages "_s))
            return;
        const auto now = SteadyClock::now().time_since_epoch();
        const double workedMs = text.section(u' ', -2, -2).toDouble();
        sent = now.count();
        received = (now - std::chrono::duration_cast<SteadyClock::duration>(
                              std::chrono::duration<double, std::milli>(workedMs)))
                       .count();
    }

    // Milliseconds from `start` to a time read, or -1 when there was none since.
    static double since(SteadyClock::time_point start, SteadyClock::rep at) {
        const SteadyClock::duration after = SteadyClock::duration(at) - start.time_since_epoch();
        return after.count() < 0 ? -1 : std::chrono::duration<double, std::milli>(after).count();
    }
};

// When the next request for a room's messages is made, seen as the network access takes the
// reply as its child.
class HistoryRequestWatch : public QObject {
public:
    explicit HistoryRequestWatch(const QElapsedTimer& clock)
        : m_clock(clock) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    void arm() {
        m_requested = -1;
        m_armed = true;
    }
    double requested() const { return m_requested; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!m_armed || event->type() != QEvent::ChildAdded)
            return false;
        // The child is still being made here: looked at once it is whole.
        QMetaObject::invokeMethod(
            this,
            [this, child = QPointer(static_cast<QChildEvent*>(event)->child()), at = now()] {
                auto* reply = qobject_cast<QNetworkReply*>(child.data());
                if (!m_armed || !reply ||
                    reply->operation() != QNetworkAccessManager::GetOperation ||
                    !reply->url().path().endsWith(u"/messages"_s))
                    return;
                m_armed = false;
                m_requested = at;
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    double now() const { return m_clock.nsecsElapsed() / 1e6; }

    const QElapsedTimer& m_clock;
    bool m_armed = false;
    double m_requested = -1;
};

} // namespace

int main(int argc, char** argv) {
    // Frames are grabbed, never shown: the same renderer on every machine, display or not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    ServiceLog::next = qInstallMessageHandler(ServiceLog::read);
    bench::ServiceThread service;
    ServerTestClient http(service.baseUrl());
    const TestUser owner = service.server().signUp(u"owner"_s);
    fillInbox(service.server(), http, owner);

    PlatformLayers platform = bench::benchPlatform(service.baseUrl());
    // The app's own microphone layer: every conversation opened has a recorder.
    platform.audioRecorders = std::make_unique<QtAudioRecorders>();
    AppContext context(std::move(platform));
    QQmlApplicationEngine engine;
    auto* window =
        bench::startSignedIn(engine, context, {owner.token, owner.userId, owner.deviceId});
    if (!window)
        return 1;
    window->resize(1280, 800);
    window->requestActivate();
    AppRouter& router = *context.appRouter();
    router.go(u"/chats"_s);
    QQuickItem* list = nullptr;
    const bool listed = QTest::qWaitFor(
        [&] {
            list = findShown(window->contentItem(), u"chatList"_s);
            return list && list->property("count").toInt() == chatCount;
        },
        20000);
    if (!listed || !QTest::qWaitForWindowActive(window)) {
        std::fprintf(stderr, "the inbox of %d chats never showed\n", chatCount);
        return 1;
    }

    // The first chat of the list, opened as a tap on its row does and settled: the switches
    // start from it (Alt+Down moves only from an open chat).
    auto* rows = list->property("model").value<QAbstractItemModel*>();
    const int roomIdRole = rows->roleNames().key("roomId");
    router.showChat(AppRouter::chatLocation(rows->index(0, 0).data(roomIdRole).toString()));
    if (!QTest::qWaitFor([&] { return showsMessages(openConversation(window)); }, 20000)) {
        std::fprintf(stderr, "the first chat never showed its messages\n");
        return 1;
    }
    QTest::qWait(2000); // the first page transition and row highlights are over

    QElapsedTimer timer;
    const auto now = [&timer] { return timer.nsecsElapsed() / 1e6; };
    HistoryRequestWatch request(timer);
    // After the list is filled: the window's next polish, where rows are made and laid out,
    // ends as it synchronises; then that frame is drawn.
    double decodedAt = -1;
    double filledAt = -1;
    double laidOutAt = -1;
    double drawnAt = -1;
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] {
            if (filledAt >= 0 && laidOutAt < 0)
                laidOutAt = now();
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::afterRendering, window,
        [&] {
            if (laidOutAt >= 0 && drawnAt < 0)
                drawnAt = now();
        },
        Qt::DirectConnection);

    QList<double> toNextFrame;
    QList<double> toRequest;
    QList<double> toReceived;
    QList<double> toSent;
    QList<double> toDecoded;
    QList<double> toFilled;
    QList<double> toLaidOut;
    QList<double> toMessages;
    int loadingMissed = 0;
    for (int step = 1; step < chatCount; ++step) {
        const QString from = router.openRoomId();
        request.arm();
        decodedAt = filledAt = laidOutAt = drawnAt = -1;
        const SteadyClock::time_point pressed = SteadyClock::now();
        timer.start();
        // Delivered as the window system does, without QTest's event processing after each
        // key: the frame drawn next is what the user sees before anything else runs.
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
        qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Down, Qt::AltModifier);
        window->grabWindow();
        toNextFrame.append(now());
        auto* conversation = qobject_cast<ChatRoomController*>(openConversation(window));
        const bool switched = conversation && router.openRoomId() != from &&
                              conversation->roomId() == router.openRoomId();
        loadingMissed += switched && conversation->isLoading() ? 0 : 1;
        if (conversation) {
            // The answer read: the list is emptied and filled anew, its rows made for it.
            QObject::connect(conversation->messages(), &QAbstractItemModel::modelAboutToBeReset,
                             window, [&decodedAt, &now] {
                                 if (decodedAt < 0)
                                     decodedAt = now();
                             });
            QObject::connect(conversation, &ChatRoomController::isLoadingChanged, window,
                             [&filledAt, &now, conversation] {
                                 if (!conversation->isLoading() && filledAt < 0)
                                     filledAt = now();
                             });
        }
        // The app's own frames, as its event loop draws them.
        while (drawnAt < 0 && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        toRequest.append(request.requested());
        toReceived.append(ServiceLog::since(pressed, ServiceLog::received));
        toSent.append(ServiceLog::since(pressed, ServiceLog::sent));
        toDecoded.append(decodedAt);
        toFilled.append(filledAt);
        toLaidOut.append(laidOutAt);
        toMessages.append(drawnAt);
        QTest::qWait(50); // a reader's pause before the next key
    }

    std::printf("%d switches with Alt+Down, %d messages per chat:\n", int(toNextFrame.size()),
                messagesPerChat);
    printSpread("key to next frame:", toNextFrame);
    std::printf("    %d of those frames without the new chat loading\n", loadingMissed);
    printSpread("key to history request made:", toRequest);
    printSpread("key to the service at work on it:", toReceived);
    printSpread("key to the service's answer sent:", toSent);
    printSpread("key to the answer read:", toDecoded);
    printSpread("key to messages and rows made:", toFilled);
    printSpread("key to their rows laid out:", toLaidOut);
    printSpread("key to frame of messages:", toMessages);
    std::sort(toMessages.begin(), toMessages.end());
    std::printf("  every key to frame of messages, fastest first (ms):");
    for (double ms : toMessages)
        std::printf(" %.0f", ms);
    std::printf("\n");
    return 0;
}
