// Not a benchmark: saves pictures of the screens with round and rounded views for people to
// look at, light and dark, from a real window (run it under Xvfb): the inbox with pictured
// avatars, a conversation with a video note and a picture, one's own profile, and its wall
// with posts of every kind, then another person's profile and wall. The first argument is the
// folder to write to.
#include "ServerTestClient.h"
#include "TestServer.h"
#include "support/GeneratedMedia.h"

#include "LookWindow.h"
#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "core/AppRouter.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTemporaryDir>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// What fill hands to look: the account to sign in with and the ids the server gave out, which are
// known only once the data has been made.
struct Scene {
    TestUser owner;
    QString otherId;
    QString direct;
    QString group;
};

// Uploads files and sends messages as whichever user is passed in. A single instance serves the
// whole of fill, so its counter runs on across rooms and senders.
class Writer {
public:
    Writer(TestServer& server, ServerTestClient& http)
        : m_http(http)
        , m_uploads(server.baseUrl())
        , m_api(&m_uploads) {}

    // For avatars, where only the address is needed. waitFor runs an event loop until the upload
    // is done, so the result can be used straight away in the next request.
    QString upload(const TestUser& who, const QString& path, const QString& mime) {
        return QCoro::waitFor(m_api.uploadAttachment(fileBytes(path), QFileInfo(path).fileName(),
                                                     mime, who.token))
            .url;
    }

    // Sends a file as a message whose text is the upload's JSON in compact form. The upload is
    // done here and not through upload(), which keeps only the address, while the message needs
    // the whole description.
    void post(const TestUser& who, const QString& room, const QString& path, const QString& mime,
              const QString& kind, const QString& caption = {}) {
        const UploadedFile file = QCoro::waitFor(
            m_api.uploadAttachment(fileBytes(path), QFileInfo(path).fileName(), mime, who.token));
        QJsonObject payload = file.toJson();
        // Without a caption the key is left out of the payload, not sent as an empty string.
        if (!caption.isEmpty())
            payload.insert("caption", caption);
        say(who, room, QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)),
            kind);
    }

    void say(const TestUser& who, const QString& room, const QString& text,
             const QString& kind = u"text"_s) {
        // Counted before use, so ids start at look-1. Each message is dated a minute after the one
        // before it, give or take the time spent between calls: the first is 3540 s (59 minutes)
        // in the past, the fifteenth 2700 s (45 minutes). More than 60 messages would reach into
        // the future.
        ++m_count;
        const QString sentAt = QDateTime::currentDateTimeUtc()
                                   .addSecs(-3600 + 60 * m_count)
                                   .toString(Qt::ISODateWithMs);
        m_http.sendMessage(who, room, u"look-%1"_s.arg(m_count), text,
                           {{"sentAt", sentAt}, {"kind", kind}});
    }

private:
    // Only borrowed: the client must outlive the writer.
    ServerTestClient& m_http;
    // Declared before m_api, which holds its address: members are built in this order and
    // destroyed in reverse.
    ApiClient m_uploads;
    MessagesApi m_api;
    int m_count = 0;
};

// Order matters here: an account must exist before its token can upload, and a room before
// anything is sent to it. The order of the sends also sets the messages' dates, so moving a line
// changes where its message falls in time.
Scene fill(TestServer& server, ServerTestClient& http, const QDir& media) {
    Writer write(server, http);
    Scene scene;
    scene.owner = server.signUp(u"olga"_s);
    const TestUser anna = server.signUp(u"anna"_s);
    const QString face = writePng(media, u"face.png"_s, 256, QColor(0x4A, 0x90, 0xD9));
    const QString other = writePng(media, u"anna.png"_s, 256, QColor(0xD9, 0x5A, 0x7F));
    const QString team = writePng(media, u"team.png"_s, 256, QColor(0x3B, 0xB2, 0x73));
    const QString photo = writePng(media, u"photo.png"_s, 640, QColor(0xE8, 0xB0, 0x4A));
    const QString clip = writeMp4(media, u"clip.mp4"_s, 2);
    const QString voice = writeM4aTone(media, u"voice.m4a"_s, 2);

    // The avatar is uploaded while the request body is being built, so its address is ready before
    // the profile request goes out.
    http.putJson(u"/v1/profile"_s,
                 {{"displayName", u"Ольга Смирнова"_s},
                  {"about", u"Пишу о дизайне и путешествиях"_s},
                  {"avatarUrl", write.upload(scene.owner, face, u"image/png"_s)}},
                 scene.owner.token);
    http.putJson(
        u"/v1/profile"_s,
        {{"displayName", u"Анна"_s}, {"avatarUrl", write.upload(anna, other, u"image/png"_s)}},
        anna.token);

    // The group comes first because its picture is set through a path that contains its id.
    scene.group = http.createGroup(scene.owner, {anna.userId}, u"Команда"_s);
    http.putJson(
        u"/v1/rooms/group/"_s + ServerTestClient::segment(scene.group),
        {{"title", u"Команда"_s}, {"avatarUrl", write.upload(scene.owner, team, u"image/png"_s)}},
        scene.owner.token);
    write.say(anna, scene.group, u"Всем привет!"_s);

    scene.direct = http.openDirect(scene.owner, anna.userId);
    write.say(anna, scene.direct, u"Смотри, что сняла"_s);
    write.post(anna, scene.direct, clip, u"video/mp4"_s, u"video_note"_s);
    write.post(anna, scene.direct, photo, u"image/png"_s, u"file"_s, u"Закат"_s);
    write.say(scene.owner, scene.direct, u"Красиво!"_s);

    // The wall is a room like the others: its id is read from this answer and then passed to the
    // same post and say calls.
    const QString wall =
        http.postJson(u"/v1/rooms/wall/"_s + scene.owner.userId, QJsonObject{}, scene.owner.token)
            .json()
            .value("roomId"_L1)
            .toString();
    // The same clip goes out twice, as a video note and as a captioned file; the kind and the
    // caption make the difference.
    write.post(scene.owner, wall, clip, u"video/mp4"_s, u"video_note"_s);
    write.post(scene.owner, wall, clip, u"video/mp4"_s, u"file"_s, u"Видео с прогулки"_s);
    write.post(scene.owner, wall, voice, u"audio/mp4"_s, u"audio"_s);
    write.post(scene.owner, wall, photo, u"image/png"_s, u"file"_s, u"Фото с подписью"_s);
    write.post(scene.owner, wall, photo, u"image/png"_s, u"file"_s);
    write.say(scene.owner, wall,
              u"Длинная запись о **важном**: как мы собирали новую версию, что пошло не так "
              "и что получилось лучше, чем ждали. Спасибо всем, кто помогал!"_s);
    write.say(scene.owner, wall, u"Мой первый пост на стене"_s);

    scene.otherId = anna.userId;
    const QString otherWall =
        http.postJson(u"/v1/rooms/wall/"_s + anna.userId, QJsonObject{}, anna.token)
            .json()
            .value("roomId"_L1)
            .toString();
    write.say(anna, otherWall, u"Вернулась из поездки, скоро расскажу _всё_ по порядку"_s);
    write.post(anna, otherWall, photo, u"image/png"_s, u"file"_s, u"Горы утром"_s);
    write.post(anna, otherWall, voice, u"audio/mp4"_s, u"audio"_s);
    return scene;
}

// Takes one full set of pictures in one theme. Each call signs in with a window of its own and
// only reads the scene, so both themes show the same data.
void look(const Scene& scene, const QUrl& server, const QString& theme, const QDir& out) {
    bench::LookWindow look(
        server, theme, {scene.owner.token, scene.owner.userId, scene.owner.deviceId}, {1100, 760});
    AppRouter& router = *look.context().appRouter();
    router.go(u"/chats"_s);
    look.save(out, u"inbox"_s);
    // Encoded so that the room id stays one segment of the route, even if it holds a slash or
    // another reserved character.
    router.go(u"/chat/"_s + QString::fromUtf8(QUrl::toPercentEncoding(scene.direct)));
    look.save(out, u"conversation"_s);
    router.go(u"/profile"_s);
    look.save(out, u"profile"_s);
    // Searched for only now, with the profile open. Without the list there is nothing to scroll,
    // so the run aborts.
    auto* list = look.window().findChild<QQuickItem*>(u"wallPosts"_s);
    if (!list)
        qFatal("no wall");
    for (int page = 1; page <= 3; ++page) {
        // Moves on from the current position: starting at 0, the three pictures are taken at 520,
        // 1040 and 1560.
        list->setProperty("contentY", list->property("contentY").toReal() + 520);
        look.save(out, u"wall-%1"_s.arg(page));
    }
    router.go(u"/profile/"_s + scene.otherId);
    look.save(out, u"other-profile"_s);
    // Searched for again, since the earlier pointer was found on one's own profile and the route
    // has changed since.
    list = look.window().findChild<QQuickItem*>(u"wallPosts"_s);
    list->setProperty("contentY", list->property("contentY").toReal() + 520);
    look.save(out, u"other-wall"_s);
}

} // namespace

// The server is filled once and then looked at twice. The generated media lie in a temporary
// folder that is removed when main returns; the pictures go to the folder from the arguments and
// stay.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir out = bench::lookFolder(app.arguments());
    QTemporaryDir media;
    TestServer server;
    ServerTestClient http(server.baseUrl());
    const Scene scene = fill(server, http, QDir(media.path()));
    look(scene, server.baseUrl(), u"light"_s, out);
    look(scene, server.baseUrl(), u"dark"_s, out);
    return 0;
}
