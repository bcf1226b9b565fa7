// Opening a profile whose wall holds one full page of 100 posts (half of them pictures, a
// quarter long texts), and scrolling it, rendered offscreen frame by frame against the real
// service on a thread of its own:
// 1. opening, several times: how long going to the profile takes on the window's thread (the
//    screen is made then), then the times from asking to the first drawn frame with the
//    header and to the first with the wall's posts;
// 2. scrolling the whole wall down and back up, a third of a post per frame at 60 frames per
//    second, each frame counted with the events handled before it (pictures arriving, posts
//    made or reused): the frame times on the clock and in processor time, and for every frame
//    over 16 ms which posts had just come into view and what they were.
#include "ServerTestClient.h"

#include "BenchPlatform.h"
#include "FrameTimes.h"
#include "ServiceThread.h"
#include "SignedInApp.h"
#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"

#include <QBuffer>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int postCount = 100;
constexpr int openings = 5;
constexpr qreal scrollStep = 60; // points per frame

QByteArray picture(int index) {
    QImage image(1280, 960, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 160, 220));
    QPainter painter(&image);
    painter.fillRect(200, 200, 600, 400, QColor::fromHsv((index * 71) % 360, 200, 120));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// What post `index` of the wall is, oldest first.
const char* kindOf(int index) {
    switch (index % 4) {
    case 0:
        return "short text";
    case 1:
        return "picture with caption";
    case 2:
        return "long text";
    default:
        return "picture";
    }
}

QString longText(int index) {
    QStringList lines;
    for (int line = 0; line < 6; ++line)
        lines << u"Абзац %1 записи %2: о **важном**, о _мелочах_ и о том, что получилось лучше, "
                 "чем ждали, с ссылкой https://example.org/%2/%1 и ещё немного слов."_s.arg(line)
                     .arg(index);
    return lines.join(u'\n');
}

// One page of posts on `owner`'s wall, in the order kindOf gives.
void fillWall(ServerTestClient& http, const MessagesApi& api, const TestUser& owner) {
    const QString room =
        http.postJson(u"/v1/rooms/wall/"_s + owner.userId, QJsonObject{}, owner.token)
            .json()
            .value("roomId"_L1)
            .toString();
    for (int i = 0; i < postCount; ++i) {
        const QString sentAt = QDateTime::currentDateTimeUtc()
                                   .addSecs(-60 * (postCount - i))
                                   .toString(Qt::ISODateWithMs);
        if (i % 2 == 0) {
            const QString text =
                i % 4 == 0 ? u"Запись номер %1 о **важном** и не очень"_s.arg(i) : longText(i);
            http.sendMessage(owner, room, u"post-%1"_s.arg(i), text, {{"sentAt", sentAt}});
            continue;
        }
        const UploadedFile file = QCoro::waitFor(api.uploadAttachment(
            picture(i), u"photo-%1.jpg"_s.arg(i), u"image/jpeg"_s, owner.token));
        QJsonObject payload = file.toJson();
        if (i % 4 == 1)
            payload.insert("caption", u"Фото %1"_s.arg(i));
        http.sendMessage(owner, room, u"post-%1"_s.arg(i),
                         QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)),
                         {{"sentAt", sentAt}, {"kind", u"file"_s}});
    }
}

// Waits as the app's event loop does between frames, handling each event as it comes.
void idle(qint64 ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Draws a frame after handling what has arrived, then waits for the next 16.7 ms mark.
class FramePace {
public:
    FramePace() { m_clock.start(); }
    void next() {
        ++m_frames;
        const qint64 due = m_frames * 1000 / 60;
        if (m_clock.elapsed() < due)
            idle(due - m_clock.elapsed());
    }

private:
    QElapsedTimer m_clock;
    qint64 m_frames = 0;
};

QQuickItem* wallList(QQuickWindow* window) {
    auto* list = window->findChild<QQuickItem*>(u"wallPosts"_s);
    return list && list->isVisible() ? list : nullptr;
}

// Opens the profile from the inbox, drawing frames all along; false when the wall never shows.
bool openOnce(QQuickWindow* window, AppRouter* router, bool print) {
    router->go(u"/chats"_s);
    idle(500);
    window->grabWindow();
    QElapsedTimer opening;
    opening.start();
    router->go(u"/profile"_s);
    const double going = opening.nsecsElapsed() / 1e6;
    double header = -1;
    FramePace pace;
    while (opening.elapsed() < 20000) {
        QCoreApplication::processEvents();
        window->grabWindow();
        const auto* page = window->findChild<QQuickItem*>(u"profilePage"_s);
        if (header < 0 && page && page->isVisible())
            header = opening.nsecsElapsed() / 1e6;
        const QQuickItem* list = wallList(window);
        if (list && list->property("count").toInt() == postCount) {
            if (print)
                std::printf("  going to the profile %.1f ms; first frame with the header %.1f ms, "
                            "with the wall's posts %.1f ms\n",
                            going, header, opening.nsecsElapsed() / 1e6);
            return true;
        }
        pace.next();
    }
    std::fprintf(stderr, "the wall of %d posts never showed\n", postCount);
    return false;
}

// The post at the list's lower edge: the one that has just come into view.
int postAtBottom(QQuickItem* list) {
    int index = -1;
    QMetaObject::invokeMethod(
        list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, list->width() / 2),
        Q_ARG(qreal, list->property("contentY").toReal() + list->height() - 1));
    return index;
}

// One pass down the wall to its end, or up to its top.
void scrollPass(QQuickWindow* window, QQuickItem* list, bool down, const char* what) {
    const auto end = [list] {
        return list->property("originY").toReal() + list->property("contentHeight").toReal() -
               list->height();
    };
    const auto top = [list] { return list->property("originY").toReal(); };
    bench::FrameTimes times;
    QStringList slow;
    FramePace pace;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        const qreal y = list->property("contentY").toReal();
        if (down ? y >= end() : y <= top())
            break;
        const bench::FrameTimes::Frame measured;
        list->setProperty("contentY",
                          down ? std::min(end(), y + scrollStep) : std::max(top(), y - scrollStep));
        QCoreApplication::processEvents();
        window->grabWindow();
        times.add(measured);
        if (measured.cpuMs() > 16 || measured.wallMs() > 16) {
            const int post = postAtBottom(list);
            slow << u"%1: %2 ms (processor %3), post %4 at the lower edge (%5)"_s.arg(frame)
                        .arg(measured.wallMs(), 0, 'f', 1)
                        .arg(measured.cpuMs(), 0, 'f', 1)
                        .arg(post)
                        .arg(QString::fromLatin1(post >= 0 ? kindOf(postCount - 1 - post) : "-"));
        }
        pace.next();
    }
    times.print(what);
    for (const QString& frame : slow)
        std::printf("    over 16 ms: %s\n", qPrintable(frame));
}

} // namespace

int main(int argc, char** argv) {
    // Frames are grabbed, never shown: the same renderer on every machine, display or not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.badge=false"_s);
    bench::ServiceThread service;
    ServerTestClient http(service.baseUrl());
    const TestUser owner = service.server().signUp(u"owner"_s);
    ApiClient uploads(service.baseUrl());
    fillWall(http, MessagesApi(&uploads), owner);

    AppContext context(bench::benchPlatform(service.baseUrl()));
    QQmlApplicationEngine engine;
    auto* window =
        bench::startSignedIn(engine, context, {owner.token, owner.userId, owner.deviceId});
    if (!window)
        return 1;
    window->resize(420, 860);
    idle(1000);

    std::printf("opening the profile from the inbox, %d times:\n", openings);
    for (int i = 0; i < openings; ++i) {
        if (!openOnce(window, context.appRouter(), true))
            return 1;
    }

    idle(3000); // the pictures of the first screen have loaded, the transition is over
    QQuickItem* list = wallList(window);
    scrollPass(window, list, true, "scrolling down the wall, pictures fetched on the way");
    scrollPass(window, list, false, "scrolling back up");
    scrollPass(window, list, true, "scrolling down again");
    return 0;
}
