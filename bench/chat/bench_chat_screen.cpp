// The conversation screen against the real service (on a thread of its own), rendered
// offscreen frame by frame with the software renderer:
// 1. opening a conversation of 15 messages from the inbox to its first drawn frame with them;
// 2. 100 live messages arriving one per 50 ms, first with the newest message in view, then
//    while the user reads further up: time and heap allocations per frame, and whether the
//    list keeps its place (the newest in view, or the message being read not moving);
// 3. a fling through 2 000 messages towards the oldest, one older page of 15 at a time as
//    the list nears the top: time and allocations per frame, the frames the list stood at
//    the top waiting for a page, and the items of the rows that make every move visit them.
// Each frame of over 12 ms of processor time is told with where its time went (moving the list,
// the events after it, which include the window drawing itself, the list's layout, the grab)
// and what happened in it: an older page merged, rows made or given another message (and the
// formats of their texts), a collection of the QML engine's garbage. The median frame by the
// number of rows given a message in it shows what a row costs.
#include "ServerTestClient.h"

#include "AllocationCounter.h"
#include "BenchPlatform.h"
#include "FrameTimes.h"
#include "ServiceThread.h"
#include "SignedInApp.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "features/chat/ChatMessageListModel.h"
#include "features/chat/ChatRoomController.h"
#include "widgets/FormattedTextBuilder.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int historyLength = 2000;
constexpr int liveCount = 100;
constexpr int liveIntervalMs = 50;
constexpr qreal flingStep = 60; // points per frame: 3 600 points a second at 60 frames

// Texts of several lengths, some with markup and addresses, as a conversation has them.
QString textAt(int index) {
    switch (index % 5) {
    case 0:
        return u"Сообщение %1"_s.arg(index);
    case 1:
        return u"Договорились, **в семь** у входа, *если* не будет дождя — номер %1"_s.arg(index);
    case 2:
        return u"Посмотри https://example.org/articles/%1 и [вот это](https://example.org/x)"_s.arg(
            index);
    case 3:
        return u"Длинное сообщение %1: "_s.arg(index) +
               u"строка переписки, которая занимает несколько строк в пузыре. "_s.repeated(3);
    default:
        return u"👍 Ок %1"_s.arg(index);
    }
}

QString sentAtBefore(int secondsAgo) {
    return QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODateWithMs);
}

// `count` messages in `room`, the two people taking turns, five minutes apart.
void fill(ServerTestClient& http, const QString& room, const TestUser& me, const TestUser& other,
          int count) {
    for (int i = 0; i < count; ++i) {
        http.sendMessage(i % 3 ? other : me, room, u"%1-%2"_s.arg(room).arg(i), textAt(i),
                         {{"sentAt", sentAtBefore(300 * (count - i) + 600)}});
    }
}

struct Screen {
    QQuickWindow* window = nullptr;
    QQuickItem* list = nullptr;
    ChatRoomController* chat = nullptr;

    // distanceFromBottom and distanceFromTop of the list, in points.
    qreal fromBottom() const { return list->property("distanceFromBottom").toReal(); }
    qreal fromTop() const { return list->property("distanceFromTop").toReal(); }
};

// Opens the conversation from the inbox and waits until its messages are drawn; the time.
double open(AppContext& context, Screen& screen, const QString& room, int expected) {
    context.appRouter()->go(u"/chats"_s);
    QTest::qWait(1500); // the way back is over
    QElapsedTimer opening;
    opening.start();
    context.appRouter()->go(AppRouter::chatLocation(room));
    const bool shown = QTest::qWaitFor(
        [&] {
            screen.list = screen.window->findChild<QQuickItem*>(u"messageList"_s);
            screen.chat = screen.window->findChild<ChatRoomController*>(u"chatRoomController"_s);
            return screen.list && screen.chat && screen.list->isVisible() &&
                   screen.chat->roomId() == room &&
                   screen.list->property("count").toInt() >= expected;
        },
        20000);
    if (!shown)
        qFatal("the conversation %s never showed", qPrintable(room));
    screen.window->grabWindow();
    return opening.nsecsElapsed() / 1e6;
}

// The QML engine's garbage collections since last asked, with the milliseconds of each: the
// engine's statistics, turned on before it is made, are caught here and kept out of the output.
class GarbageCollections {
public:
    static void watch() { s_previous = qInstallMessageHandler(&handle); }
    static QStringList take() { return std::exchange(s_collections, {}); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.startsWith("========== GC"_L1)) {
            s_inside = true;
            s_collections.append(u"garbage collected in"_s);
        }
        if (!s_inside)
            return s_previous(type, context, text);
        // "Marked object in 3120 us." and "Sweeped object in 950 us." (microseconds)
        static const QRegularExpression phase(u"^(\\w+) object in (\\d+) us"_s);
        if (const QRegularExpressionMatch match = phase.match(text); match.hasMatch())
            s_collections.last().append(u" %1 %2 ms"_s.arg(match.captured(1))
                                            .arg(match.captured(2).toDouble() / 1e3, 0, 'f', 1));
        s_inside = !text.startsWith("======== End GC"_L1);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_inside = false;
    static inline QStringList s_collections;
};

// Where a frame's processor time went, in milliseconds.
struct FramePhases {
    double step = 0;
    double events = 0;
    int ownDraws = 0; // times the window drew itself during the events
    double layout = 0;
    double drawing = 0;

    QString text() const {
        return u"step %1 ms, events %2 ms (window drew itself %3 times), list layout %4 ms, "
               "drawing %5 ms"_s.arg(step, 0, 'f', 1)
                   .arg(events, 0, 'f', 1)
                   .arg(ownDraws)
                   .arg(layout, 0, 'f', 1)
                   .arg(drawing, 0, 'f', 1);
    }
};

// Tells what happened in the frames that took over 12 ms of processor time.
class SlowFrames {
public:
    explicit SlowFrames(QQuickItem* list)
        : m_list(list) {
        snapshot();
    }

    // After each frame; `cpuMs` is its processor time, `phases` where it went, `startedAt` the
    // monotonic clock's seconds when it began (what `perf record -k CLOCK_MONOTONIC` stamps).
    void frameDone(int frame, double cpuMs, const FramePhases& phases, double startedAt) {
        const int count = m_list->property("count").toInt();
        const QHash<QQuickItem*, QString> before = m_rows;
        const int countBefore = m_count;
        snapshot();
        const QStringList collections = GarbageCollections::take();
        int made = 0;
        QStringList texts;
        QSet<QString> given;
        bool givenAgain = false;
        for (auto row = m_rows.cbegin(); row != m_rows.cend(); ++row) {
            const auto old = before.constFind(row.key());
            if (old != before.cend() && old.value() == row.value())
                continue;
            made += old == before.cend() ? 1 : 0;
            texts.append(textOf(row.key()) + u" ("_s + row.value() + u")"_s);
            givenAgain = givenAgain || given.contains(row.value());
            given.insert(row.value());
        }
        m_byRowsGiven[std::min<int>(texts.size(), 4)].append(cpuMs);
        m_givenAgain += givenAgain ? 1 : 0;
        if (cpuMs <= 12)
            return;
        QStringList what{phases.text()};
        if (count != countBefore)
            what.append(u"%1 messages came into the list"_s.arg(count - countBefore));
        if (made > 0)
            what.append(u"%1 rows made"_s.arg(made));
        if (!texts.isEmpty())
            what.append(u"rows given messages: %1"_s.arg(texts.join(u", ")));
        what.append(collections);
        std::printf("  frame %d at %.3f s: %.1f ms; %s\n", frame, startedAt, cpuMs,
                    qPrintable(what.join(u"; ")));
    }

    // The median processor time of the frames by how many rows were given a message in them.
    void printByRowsGiven() const {
        std::printf("  frames by rows given a message in them:");
        for (int rows = 0; rows < 5; ++rows) {
            QList<double> times = m_byRowsGiven[rows];
            if (times.isEmpty())
                continue;
            std::sort(times.begin(), times.end());
            std::printf(" %d%s: %lld frames, median %.2f ms;", rows, rows == 4 ? " or more" : "",
                        static_cast<long long>(times.size()), times.at(times.size() / 2));
        }
        std::printf("\n  frames in which two rows were given the same message: %d\n", m_givenAgain);
    }

private:
    void snapshot() {
        m_count = m_list->property("count").toInt();
        m_rows.clear();
        const auto* content = m_list->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* row : content->childItems()) {
            const QVariant message = row->property("message");
            if (row->isVisible() && message.isValid())
                m_rows.insert(row, message.value<ChatMessage>().messageId);
        }
    }

    // The format and length of a row's text, as "rich 212".
    static QString textOf(const QQuickItem* row) {
        const auto* text = row->findChild<FormattedTextBuilder*>();
        if (!text)
            return u"no text"_s;
        const char* format = text->textFormat() == FormattedTextBuilder::RichText     ? "rich"
                             : text->textFormat() == FormattedTextBuilder::StyledText ? "styled"
                                                                                      : "plain";
        return u"%1 %2"_s.arg(QLatin1StringView(format)).arg(text->text().size());
    }

    QQuickItem* m_list;
    int m_count = 0;
    QHash<QQuickItem*, QString> m_rows;
    std::array<QList<double>, 5> m_byRowsGiven;
    // Frames in which two rows were given the same message: one of them was made in vain.
    int m_givenAgain = 0;
};

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Draws frames at their 16.7 ms marks until `done`, calling `step` before each; the frames'
// times and heap allocations.
struct FrameRun {
    bench::FrameTimes times;
    quint64 allocations = 0;

    void print(const char* what) const {
        times.print(what);
        std::printf("  %.0f heap allocations per frame (events, bindings, rows and the software "
                    "renderer's drawing)\n",
                    double(allocations) / double(std::max<qsizetype>(1, times.count())));
    }
};

FrameRun drawFrames(
    QQuickWindow* window, QQuickItem* list, const std::function<bool()>& done,
    const std::function<void()>& step = [] {}) {
    FrameRun run;
    SlowFrames slow(list);
    int drawnByItself = 0;
    const QMetaObject::Connection drawn = QObject::connect(
        window, &QQuickWindow::afterRendering, window, [&] { ++drawnByItself; },
        Qt::DirectConnection);
    QElapsedTimer pace;
    pace.start();
    for (int frame = 0; !done() && frame < 60 * 120; ++frame) {
        const double startedAt = monotonicSeconds();
        const bench::FrameTimes::Frame measured;
        const quint64 before = bench::allocationCount();
        step();
        const double stepped = measured.cpuMs();
        drawnByItself = 0;
        QCoreApplication::processEvents();
        const int ownDraws = drawnByItself;
        const double events = measured.cpuMs();
        // The list lays its rows out before the frame is drawn, so that the two are told apart.
        list->ensurePolished();
        const double layout = measured.cpuMs();
        window->grabWindow();
        run.allocations += bench::allocationCount() - before;
        run.times.add(measured);
        const double cpu = measured.cpuMs();
        slow.frameDone(frame, cpu,
                       {stepped, events - stepped, ownDraws, layout - events, cpu - layout},
                       startedAt);
        const qint64 next = (frame + 1) * 1000 / 60;
        if (pace.elapsed() < next)
            QTest::qWait(int(next - pace.elapsed()));
    }
    slow.printByRowsGiven();
    QObject::disconnect(drawn);
    return run;
}

// `other` writes `liveCount` messages into `room`, one per `liveIntervalMs`, from the
// service's thread.
void sendLive(bench::ServiceThread& service, const TestUser& other, const QString& room,
              const QString& prefix) {
    service.post([&service, other, room, prefix] {
        auto* http = new ServerTestClient(service.baseUrl());
        auto* timer = new QTimer;
        auto sent = std::make_shared<int>(0);
        timer->setInterval(liveIntervalMs);
        QObject::connect(timer, &QTimer::timeout, [=] {
            http->sendMessage(
                other, room, u"%1-%2"_s.arg(prefix).arg(*sent), u"Новое сообщение %1"_s.arg(*sent),
                {{"sentAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}});
            if (++*sent == liveCount) {
                timer->deleteLater();
                delete http;
            }
        });
        timer->start();
    });
}

// The drawn row of the message with this id, if any.
QQuickItem* rowOf(const Screen& screen, const QString& messageId) {
    const auto* content = screen.list->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* row : content->childItems()) {
        if (row->isVisible() &&
            row->property("message").value<ChatMessage>().messageId == messageId)
            return row;
    }
    return nullptr;
}

void liveMessages(bench::ServiceThread& service, Screen& screen, const TestUser& other,
                  const QString& room) {
    ChatMessageListModel* messages = screen.chat->messages();
    const int start = messages->count();
    qreal farthest = 0;
    sendLive(service, other, room, u"live"_s);
    const FrameRun atBottom = drawFrames(
        screen.window, screen.list, [&] { return messages->count() >= start + liveCount; },
        [&] { farthest = std::max(farthest, screen.fromBottom()); });
    QTest::qWait(500); // the last one settles
    atBottom.print("100 live messages, one per 50 ms, newest in view");
    const QQuickItem* newest = rowOf(screen, messages->messageAtRow(0).messageId);
    const QRectF shown =
        screen.list->mapRectToScene(QRectF(0, 0, screen.list->width(), screen.list->height()));
    const bool inView =
        newest && shown.contains(newest->mapRectToScene(QRectF(0, 0, 1, newest->height())));
    std::printf("  newest message wholly in view at the end: %s; the list's end was at most "
                "%.0f points below the view while they came\n",
                inView ? "yes" : "no", farthest);

    // Up by two screens, to a message the user reads.
    screen.list->setProperty("contentY", screen.list->property("contentY").toReal() -
                                             2 * screen.list->height());
    QTest::qWait(500);
    screen.window->grabWindow();
    const QRectF view =
        screen.list->mapRectToScene(QRectF(0, 0, screen.list->width(), screen.list->height()));
    QString readId;
    for (int row = 0; row < messages->count() && readId.isEmpty(); ++row) {
        QQuickItem* item = rowOf(screen, messages->messageAtRow(row).messageId);
        if (item && view.contains(item->mapToScene(QPointF(0, item->height() / 2))))
            readId = messages->messageAtRow(row).messageId;
    }
    QQuickItem* read = rowOf(screen, readId);
    if (!read)
        qFatal("no message in view after scrolling up");
    const qreal readY = read->mapToScene(QPointF()).y();
    qreal moved = 0;
    const int before = messages->count();
    sendLive(service, other, room, u"unread"_s);
    const FrameRun reading = drawFrames(
        screen.window, screen.list, [&] { return messages->count() >= before + liveCount; },
        [&] {
            if (QQuickItem* item = rowOf(screen, readId))
                moved = std::max(moved, std::abs(item->mapToScene(QPointF()).y() - readY));
        });
    reading.print("100 live messages while reading two screens up");
    std::printf("  the message being read moved by at most %.1f points while they came\n", moved);
}

// Items of the list's rows that ask to hear of every move of the list (a text that has always
// been empty does): each makes every scrolled frame visit its row item by item.
int viewportObservers(const Screen& screen) {
    const auto* content = screen.list->property("contentItem").value<QQuickItem*>();
    int observers = 0;
    QList<QQuickItem*> pending = content->childItems();
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeLast();
        observers += item->flags().testFlag(QQuickItem::ItemObservesViewport) ? 1 : 0;
        pending.append(item->childItems());
    }
    return observers;
}

void fling(Screen& screen) {
    std::printf("items of the drawn rows that observe the list's moves: %d\n",
                viewportObservers(screen));
    int waitingFrames = 0;
    const FrameRun run = drawFrames(
        screen.window, screen.list,
        [&] {
            return screen.list->property("count").toInt() >= historyLength &&
                   !screen.chat->hasMore() && screen.fromTop() < 1;
        },
        [&] {
            const qreal top = screen.list->property("originY").toReal() -
                              screen.list->property("topMargin").toReal();
            const qreal now = screen.list->property("contentY").toReal();
            if (now <= top + 0.5 && screen.chat->isLoadingOlder())
                ++waitingFrames;
            screen.list->setProperty("contentY", std::max(top, now - flingStep));
        });
    run.print("fling through 2 000 messages at 3 600 points a second");
    std::printf("  %d messages loaded; %d frames stood at the top waiting for the older page; "
                "%d items of the drawn rows observe the list's moves\n",
                screen.list->property("count").toInt(), waitingFrames, viewportObservers(screen));
}

} // namespace

int main(int argc, char** argv) {
    // Frames are grabbed, never shown: the same renderer on every machine, display or not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // A line per request, and the badge the benchmark platform has no place for; the line of
    // each garbage collection comes in a category of its own beside the totals.
    GarbageCollections::watch();
    QLoggingCategory::setFilterRules(
        u"zelk.server.info=false\nzelk.badge=false\nqt.qml.gc.statistics.debug=true\n"
        "qt.qml.gc.allocatorStats.debug=true"_s);
    bench::ServiceThread service;
    ServerTestClient http(service.baseUrl());
    const TestUser me = service.server().signUp(u"reader"_s);
    const TestUser anna = service.server().signUp(u"anna"_s);
    const TestUser boris = service.server().signUp(u"boris"_s);
    const QString shortRoom = http.openDirect(me, anna.userId);
    const QString longRoom = http.openDirect(me, boris.userId);
    fill(http, shortRoom, me, anna, 15);
    fill(http, longRoom, me, boris, historyLength);

    AppContext context(bench::benchPlatform(service.baseUrl()));
    QQmlApplicationEngine engine;
    Screen screen;
    screen.window = bench::startSignedIn(engine, context, {me.token, me.userId, me.deviceId});
    if (!screen.window)
        return 1;
    screen.window->resize(420, 860);
    QTest::qWait(1000);

    QList<double> openings;
    for (int run = 0; run < 7; ++run)
        openings.append(open(context, screen, shortRoom, 15));
    const double first = openings.takeFirst();
    std::sort(openings.begin(), openings.end());
    std::printf("conversation of 15 messages opened to its first drawn frame: first %.1f ms, "
                "then median %.1f ms, slowest %.1f ms of %lld\n",
                first, openings.at(openings.size() / 2), openings.last(),
                static_cast<long long>(openings.size()));

    QTest::qWait(1000);
    liveMessages(service, screen, anna, shortRoom);

    open(context, screen, longRoom, 15);
    QTest::qWait(1000);
    fling(screen);
    return 0;
}
