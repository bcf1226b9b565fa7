// A conversation of 200 pictures served by the real service (on a thread of its own), and
// sending files through the conversation's own path:
// 1. scrolling through the 200 pictures, rendered offscreen frame by frame with the software
//    renderer: a first pass that pages them in and fetches them, then passes down and up
//    again, drawn from the pictures' cache; per pass the frame times, the picture decodes on
//    the window's thread and on others (counted where the JPEG decoder starts), resident
//    memory and the bytes the cache holds;
// 2. one 5 MB file sent as a message, then eight of 5 MB in one message, their uploads running
//    side by side: the time from the send to the settled message, the frames meanwhile, and
//    the processor time of the service's thread, the window's thread and the client's others.
#include "ServerTestClient.h"

#include "BenchPlatform.h"
#include "FrameTimes.h"
#include "ServiceThread.h"
#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "features/chat/ChatRoomController.h"
#include "features/chat/attachments/ChatAttachments.h"
#include "widgets/attachments/PictureCache.h"
#include "zelkcore.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

// Every JPEG decode of the process passes here on its way to libjpeg (the executable exports
// the name, so Qt's JPEG plugin reaches this one first): counted by the thread it runs on.
namespace {
std::thread::id windowThread;
std::atomic<int> decodesOnWindowThread{0};
std::atomic<int> decodesElsewhere{0};
} // namespace

extern "C" int jpeg_start_decompress(void* decoder) {
    (std::this_thread::get_id() == windowThread ? decodesOnWindowThread : decodesElsewhere)++;
    // The plugin loaded libjpeg privately: it is found by name, not in the global order.
    static const auto next = reinterpret_cast<int (*)(void*)>(
        dlsym(dlopen("libjpeg.so.62", RTLD_LAZY | RTLD_NOLOAD), "jpeg_start_decompress"));
    return next(decoder);
}

namespace {

constexpr int pictureCount = 200;
constexpr qreal scrollStep = 60; // points per frame
constexpr int fileBytes = 5 * 1024 * 1024;

// A photo-sized JPEG of its own colour.
QByteArray picture(int index) {
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 150, 225));
    QPainter painter(&image);
    painter.fillRect(300, 250, 900, 600, QColor::fromHsv((index * 71) % 360, 200, 120));
    painter.drawText(400, 400, u"Фото %1"_s.arg(index));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// The pictures as messages, oldest first: most carry one picture, every sixth a grid of four.
void fillWithPictures(ServerTestClient& http, const MessagesApi& api, const QString& room,
                      const TestUser& sender) {
    int message = 0;
    for (int first = 0; first < pictureCount; ++message) {
        const int count = std::min(message % 6 == 5 ? 4 : 1, pictureCount - first);
        QJsonArray files;
        for (int i = first; i < first + count; ++i) {
            const UploadedFile file = QCoro::waitFor(api.uploadAttachment(
                picture(i), u"photo-%1.jpg"_s.arg(i), u"image/jpeg"_s, sender.token));
            files.append(file.toJson());
        }
        first += count;
        const QJsonDocument payload = count == 1
                                          ? QJsonDocument(files.first().toObject())
                                          : QJsonDocument(QJsonObject{{u"attachments"_s, files}});
        const QString sentAt = QDateTime::currentDateTimeUtc()
                                   .addSecs(-60 * (pictureCount - first) - 600)
                                   .toString(Qt::ISODateWithMs);
        http.sendMessage(sender, room, u"photos-%1"_s.arg(message),
                         QString::fromUtf8(payload.toJson(QJsonDocument::Compact)),
                         {{"sentAt", sentAt}, {"kind", u"file"_s}});
    }
}

double processMs() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

double windowThreadMs() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

// Processor time of one thread of this process.
double threadMs(pid_t thread) {
    QFile stat(u"/proc/self/task/%1/schedstat"_s.arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    return stat.readAll().split(' ').value(0).toDouble() / 1e6;
}

qint64 residentMiB() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE) / (1 << 20);
}

// Waits as the app's event loop does between frames, handling each event as it comes.
// (QTest::qWait sleeps 10 ms between its turns, which starves work handed to this thread by
// others, such as an upload's next piece of the body.)
void idle(qint64 ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Draws frames at their 16.7 ms marks, calling `step` before each, until `done`.
template <typename Done, typename Step>
bench::FrameTimes drawFrames(QQuickWindow* window, Done done, Step step) {
    bench::FrameTimes times;
    QElapsedTimer pace;
    pace.start();
    for (int frame = 0; !done() && frame < 60 * 180; ++frame) {
        const bench::FrameTimes::Frame measured;
        step();
        QCoreApplication::processEvents();
        window->grabWindow();
        times.add(measured);
        const qint64 next = (frame + 1) * 1000 / 60;
        if (pace.elapsed() < next)
            idle(next - pace.elapsed());
    }
    return times;
}

// One pass of the list to its top (`towardsOlder`) or its bottom, `scrollStep` per frame.
void scrollPass(QQuickWindow* window, QQuickItem* list, ChatRoomController* chat, bool towardsOlder,
                const char* what) {
    const int decodesBefore = decodesOnWindowThread + decodesElsewhere;
    const int onWindowBefore = decodesOnWindowThread;
    const auto top = [list] {
        return list->property("originY").toReal() - list->property("topMargin").toReal();
    };
    const auto bottom = [list] {
        return list->property("originY").toReal() + list->property("contentHeight").toReal() +
               list->property("bottomMargin").toReal() - list->height();
    };
    const bench::FrameTimes times = drawFrames(
        window,
        [&] {
            const qreal y = list->property("contentY").toReal();
            return towardsOlder ? (!chat->hasMore() && y <= top() + 0.5) : y >= bottom() - 0.5;
        },
        [&] {
            const qreal y = list->property("contentY").toReal();
            list->setProperty("contentY", towardsOlder ? std::max(top(), y - scrollStep)
                                                       : std::min(bottom(), y + scrollStep));
        });
    times.print(what);
    std::printf("  %d pictures decoded (%d on the window's thread), %lld MiB resident after, "
                "%.1f MiB of pictures held by the cache, %d messages loaded\n",
                decodesOnWindowThread + decodesElsewhere - decodesBefore,
                decodesOnWindowThread - onWindowBefore, static_cast<long long>(residentMiB()),
                PictureCache::shared().heldBytes() / double(1 << 20),
                list->property("count").toInt());
}

// The first item below `root` drawn wholly inside the window whose class or object name
// starts with `name`.
QQuickItem* shownItem(QQuickItem* root, QLatin1StringView name) {
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        const QRectF area = child->mapRectToScene(child->boundingRect());
        const bool named = QLatin1StringView(child->metaObject()->className()).startsWith(name) ||
                           child->objectName().startsWith(name);
        if (named && QRectF(QPointF(0, 0), child->window()->size()).contains(area))
            return child;
        if (QQuickItem* found = shownItem(child, name))
            return found;
    }
    return nullptr;
}

// The conversation jumped back to a grid of pictures, drawn in the one frame of each jump
// (its pictures come from the cache), and the picture viewer over one of them.
void saveScreens(QQuickWindow* window, QQuickItem* list, const QDir& out, const QString& theme) {
    list->setProperty("contentY", list->property("originY").toReal() +
                                      list->property("contentHeight").toReal() / 2);
    for (int jump = 0; jump < 20 && !shownItem(list, "ImageAttachmentGrid"_L1); ++jump) {
        list->setProperty("contentY", list->property("contentY").toReal() - list->height() / 3);
        window->grabWindow();
    }
    window->grabWindow().save(out.filePath(u"conversation-pictures-%1.png"_s.arg(theme)));
    QQuickItem* picture = shownItem(list, "attachmentImage"_L1);
    if (!picture)
        return;
    const QPointF middle = picture->mapToScene(picture->boundingRect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, middle.toPoint());
    QTest::qWait(1500);
    window->grabWindow().save(out.filePath(u"picture-viewer-%1.png"_s.arg(theme)));
    if (auto* close = window->findChild<QQuickItem*>(u"previewClose"_s)) {
        QTest::mouseClick(window, Qt::LeftButton, {},
                          close->mapToScene(close->boundingRect().center()).toPoint());
        QTest::qWait(500);
    }
}

// Sends `count` files of 5 MB as one message and draws frames until it has gone; the time.
double sendFiles(QQuickWindow* window, ChatRoomController* chat, const Session& session, int count,
                 pid_t serviceThread) {
    QList<PendingAttachment> files;
    for (int i = 0; i < count; ++i) {
        QByteArray bytes(fileBytes, Qt::Uninitialized);
        QRandomGenerator(i + 1).fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / 4);
        files.append({bytes, u"archive-%1.bin"_s.arg(i), u"application/octet-stream"_s, {}, 0});
    }
    QSignalSpy settled(chat->attachments(), &ChatAttachments::attachmentsSettled);
    QElapsedTimer timer;
    const double processBefore = processMs();
    const double serviceBefore = threadMs(serviceThread);
    const double windowBefore = windowThreadMs();
    timer.start();
    auto sending = chat->attachments()->sendAttachments(files, session);
    double total = 0;
    const bench::FrameTimes times = drawFrames(
        window,
        [&] {
            if (settled.isEmpty())
                return false;
            if (total == 0)
                total = timer.nsecsElapsed() / 1e6;
            return true;
        },
        [] {});
    QCoro::waitFor(std::move(sending));
    if (!settled.value(0).value(1).toBool())
        qFatal("the files were not sent: %s", qPrintable(chat->errorText()));
    const QByteArray what = u"frames while %1 × 5 MB upload"_s.arg(count).toUtf8();
    times.print(what.constData());
    const double service = threadMs(serviceThread) - serviceBefore;
    const double onWindow = windowThreadMs() - windowBefore;
    std::printf("  processor: %.0f ms on the service's thread; the client %.0f ms on the window's "
                "thread and %.0f ms on its others (network, pictures)\n",
                service, onWindow, processMs() - processBefore - service - onWindow);
    return total;
}

} // namespace

int main(int argc, char** argv) {
    windowThread = std::this_thread::get_id();
    // Frames are grabbed, never shown: the same renderer on every machine, display or not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // A line per request, and the badge the benchmark platform has no place for.
    QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.badge=false"_s);
    bench::ServiceThread service;
    ServerTestClient http(service.baseUrl());
    const TestUser me = service.server().signUp(u"viewer"_s);
    const TestUser anna = service.server().signUp(u"anna"_s);
    const QString room = http.openDirect(me, anna.userId);
    ApiClient uploads(service.baseUrl());
    fillWithPictures(http, MessagesApi(&uploads), room, anna);

    // With ZELK_BENCH_SCREENS naming a folder, pictures of the screens are saved there after
    // the scrolling, in the theme ZELK_BENCH_THEME names (light unless dark).
    const QString screens = qEnvironmentVariable("ZELK_BENCH_SCREENS");
    const QString theme =
        qEnvironmentVariable("ZELK_BENCH_THEME") == "dark"_L1 ? u"dark"_s : u"light"_s;
    PlatformLayers platform = bench::benchPlatform(service.baseUrl());
    platform.preferences->setString(u"zelk_theme_mode"_s, theme);
    AppContext context(std::move(platform));
    SessionController* session = context.sessionProvider();
    if (!QTest::qWaitFor([session] { return session->state().hasRestored; }))
        return 1;
    const Session signedIn{.authToken = me.token,
                           .userId = me.userId,
                           .deviceId = me.deviceId,
                           .deviceName = u"bench"_s,
                           .hasRestored = true};
    QCoro::waitFor(session->save(signedIn));
    QQmlApplicationEngine engine;
    if (!zelk::start(engine, context))
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    window->resize(420, 860);
    QTest::qWait(1000);
    std::printf("%lld MiB resident with the inbox shown\n", static_cast<long long>(residentMiB()));

    context.appRouter()->go(AppRouter::chatLocation(room));
    QQuickItem* list = nullptr;
    ChatRoomController* chat = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            list = window->findChild<QQuickItem*>(u"messageList"_s);
            chat = window->findChild<ChatRoomController*>(u"chatRoomController"_s);
            return list && chat && list->isVisible() && list->property("count").toInt() > 0;
        },
        20000);
    if (!shown) {
        std::fprintf(stderr, "the conversation never showed\n");
        return 1;
    }
    QTest::qWait(2000);
    decodesOnWindowThread = 0; // the first screen's, counted from the first pass on
    decodesElsewhere = 0;
    std::printf("%lld MiB resident with the conversation open\n",
                static_cast<long long>(residentMiB()));
    scrollPass(window, list, chat, true, "first pass to the oldest, paging and fetching");
    QTest::qWait(1000);
    scrollPass(window, list, chat, false, "back to the newest");
    scrollPass(window, list, chat, true, "again to the oldest");
    scrollPass(window, list, chat, false, "again to the newest");
    if (!screens.isEmpty() && QDir().mkpath(screens))
        saveScreens(window, list, QDir(screens), theme);

    std::atomic<pid_t> serviceThread{0};
    service.post([&serviceThread] { serviceThread = gettid(); });
    if (!QTest::qWaitFor([&serviceThread] { return serviceThread != 0; }))
        return 1;
    const double one = sendFiles(window, chat, signedIn, 1, serviceThread);
    const double eight = sendFiles(window, chat, signedIn, 8, serviceThread);
    std::printf("one 5 MB file sent in %.0f ms; eight of 5 MB in one message in %.0f ms (%.1f "
                "times one)\n",
                one, eight, eight / one);
    return 0;
}
