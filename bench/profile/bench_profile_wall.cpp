// Opening a profile whose wall holds one full page of 100 posts with pictures, and scrolling
// it, rendered offscreen frame by frame against the real service in-process: the time from
// asking for the profile to its first drawn frame with the wall's posts, and the time of
// every frame while the list moves by a third of a post per frame, with the slowest frames and
// which frames they were.
#include "ServerTestClient.h"
#include "TestServer.h"

#include "BenchPlatform.h"
#include "SignedInApp.h"
#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"

#include <QBuffer>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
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

constexpr int postCount = 100;
constexpr int scrollFrames = 600;

QByteArray picture(int index) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 160, 220));
    QPainter(&image).fillRect(100, 100, 300, 200, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// One page of posts on `owner`'s wall: every other one a picture with a caption.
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
            http.sendMessage(owner, room, u"post-%1"_s.arg(i),
                             u"Запись номер %1 о **важном** и не очень"_s.arg(i),
                             {{"sentAt", sentAt}});
            continue;
        }
        const UploadedFile file = QCoro::waitFor(api.uploadAttachment(
            picture(i), u"photo-%1.jpg"_s.arg(i), u"image/jpeg"_s, owner.token));
        QJsonObject payload = file.toJson();
        payload.insert("caption", u"Фото %1"_s.arg(i));
        http.sendMessage(owner, room, u"post-%1"_s.arg(i),
                         QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)),
                         {{"sentAt", sentAt}, {"kind", u"file"_s}});
    }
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
    ApiClient uploads(server.baseUrl());
    fillWall(http, MessagesApi(&uploads), owner);

    AppContext context(bench::benchPlatform(server.baseUrl()));
    QQmlApplicationEngine engine;
    auto* window =
        bench::startSignedIn(engine, context, {owner.token, owner.userId, owner.deviceId});
    if (!window)
        return 1;
    window->resize(420, 860);
    QTest::qWait(1000);

    QElapsedTimer opening;
    opening.start();
    context.appRouter()->go(u"/profile"_s);
    QQuickItem* list = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            list = window->findChild<QQuickItem*>(u"wallPosts"_s);
            return list && list->isVisible() && list->property("count").toInt() == postCount;
        },
        20000);
    if (!shown) {
        std::fprintf(stderr, "the wall of %d posts never showed\n", postCount);
        return 1;
    }
    window->grabWindow();
    std::printf("profile opened to its first frame with the wall: %.1f ms\n",
                opening.nsecsElapsed() / 1e6);

    QTest::qWait(3000); // the pictures of the first screen have loaded, the transition is over
    QList<double> times;
    for (int frame = 0; frame < scrollFrames; ++frame) {
        QElapsedTimer timer;
        timer.start();
        list->setProperty("contentY", list->property("originY").toReal() + frame * 60.0);
        window->grabWindow();
        times.append(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    QList<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const auto over =
        std::count_if(times.cbegin(), times.cend(), [](double ms) { return ms > 16; });
    std::printf("scrolling %d frames: median %.2f ms, 95th %.2f ms, slowest %.2f ms, %lld over "
                "16 ms\n",
                scrollFrames, sorted.at(scrollFrames / 2), sorted.at(scrollFrames * 95 / 100),
                sorted.last(), static_cast<long long>(over));
    // Which frames were slow, to lay beside what scrolled into view then.
    std::printf("frames over 16 ms (frame: ms):");
    for (qsizetype frame = 0; frame < times.size(); ++frame) {
        if (times.at(frame) > 16)
            std::printf(" %lld: %.1f", static_cast<long long>(frame), times.at(frame));
    }
    std::printf("\n");
    return 0;
}
