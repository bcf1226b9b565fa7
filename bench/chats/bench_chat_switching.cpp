// Switching conversations with Alt+Down through 20 chats of the service in-process, in a
// 1280 × 800 window with the inbox and the conversation side by side, rendered offscreen
// frame by frame, with the app's own microphone layer: for every switch, the time from the
// key press to the next frame and whether that frame shows the new chat loading, and the
// time to the first frame that shows its messages.
#include "ServerTestClient.h"
#include "TestServer.h"

#include "BenchPlatform.h"
#include "SignedInApp.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "platform/QtAudioRecorder.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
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

} // namespace

int main(int argc, char** argv) {
    // Frames are grabbed, never shown: the same renderer on every machine, display or not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    TestServer server;
    ServerTestClient http(server.baseUrl());
    const TestUser owner = server.signUp(u"owner"_s);
    fillInbox(server, http, owner);

    PlatformLayers platform = bench::benchPlatform(server.baseUrl());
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

    QList<double> toNextFrame;
    QList<double> toHistory;
    QList<double> toMessages;
    int loadingMissed = 0;
    for (int step = 1; step < chatCount; ++step) {
        const QString from = router.openRoomId();
        QElapsedTimer timer;
        timer.start();
        // Delivered as the window system does, without QTest's event processing after each
        // key: the frame drawn next is what the user sees before anything else runs.
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
        qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Down, Qt::AltModifier);
        window->grabWindow();
        toNextFrame.append(timer.nsecsElapsed() / 1e6);
        QObject* conversation = openConversation(window);
        const bool switched = conversation && router.openRoomId() != from &&
                              conversation->property("roomId") == router.openRoomId();
        loadingMissed += switched && (conversation->property("isLoading").toBool() ||
                                      showsMessages(conversation))
                             ? 0
                             : 1;
        while (!showsMessages(openConversation(window)) && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        toHistory.append(timer.nsecsElapsed() / 1e6);
        window->grabWindow();
        toMessages.append(timer.nsecsElapsed() / 1e6);
        QTest::qWait(50); // a reader's pause before the next key
    }

    const Spread frame = spread(toNextFrame);
    const Spread history = spread(toHistory);
    const Spread shown = spread(toMessages);
    std::printf("%d switches with Alt+Down, %d messages per chat:\n", int(toNextFrame.size()),
                messagesPerChat);
    std::printf("  key to next frame:           median %.1f ms, 95th %.1f ms, slowest %.1f ms; "
                "%d of them without the new chat loading or shown\n",
                frame.median, frame.p95, frame.slowest, loadingMissed);
    std::printf("  key to history in the list: median %.1f ms, 95th %.1f ms, slowest %.1f ms\n",
                history.median, history.p95, history.slowest);
    std::printf("  key to frame of messages:    median %.1f ms, 95th %.1f ms, slowest %.1f ms\n",
                shown.median, shown.p95, shown.slowest);
    return 0;
}
