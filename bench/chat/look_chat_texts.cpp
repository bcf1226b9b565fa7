// Not a benchmark: saves pictures of a conversation for people to look at, light and dark, from
// a real window (run it under Xvfb): messages over several days with their day dividers, long,
// multi-line and formatted texts, a reply, a forward, reactions and an edited message, then a
// group with its authors' names. The first argument is the folder to write to.
#include "ServerTestClient.h"
#include "TestServer.h"

#include "LookWindow.h"
#include "core/AppRouter.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// What `fill` leaves for `look`: the user whose session the window opens with, and the ids of the
// two rooms it photographs.
struct Scene {
    TestUser owner;
    QString direct;
    QString group;
};

// A send time `days` back at `hour`:`minute`, local time.
QString sentAt(int days, int hour, int minute) {
    // The day and the clock time are combined in local time and only then turned to UTC, so
    // `sentAt(1, 18, 30)` is 18:30 yesterday on this machine whatever its zone, and messages with
    // different `days` fall on different local dates.
    return QDateTime(QDate::currentDate().addDays(-days), QTime(hour, minute))
        .toUTC()
        .toString(Qt::ISODateWithMs);
}

// The fields that tie a message to another one, their names built from `kind`: "replyTo" gives
// replyToMessageId, replyToSenderId, replyToKind and replyToCiphertext. The quoted text travels as
// a copy, and the quoted kind is always "text".
QJsonObject reference(const char* kind, const QString& id, const TestUser& sender,
                      const QString& text) {
    const QString prefix = QLatin1StringView(kind);
    return {{prefix + u"MessageId"_s, id},
            {prefix + u"SenderId"_s, sender.userId},
            {prefix + u"Kind"_s, u"text"_s},
            {prefix + u"Ciphertext"_s, text}};
}

// Signs up three users, opens both rooms and sends the messages in order. Ids are fixed here so
// that later calls can name a message: the reactions go to d4 and the edit to d7, so each must
// come after its message was sent.
Scene fill(TestServer& server, ServerTestClient& http) {
    Scene scene{server.signUp(u"reader"_s), {}, {}};
    const TestUser anna = server.signUp(u"anna"_s);
    const TestUser boris = server.signUp(u"boris"_s);
    scene.direct = http.openDirect(scene.owner, anna.userId);
    scene.group = http.createGroup(scene.owner, {anna.userId, boris.userId}, u"Походы"_s);
    // `extra` is taken by value, so adding the send time leaves the caller's object as it was.
    const auto say = [&](const TestUser& who, const QString& room, const QString& id,
                         const QString& text, const QString& at, QJsonObject extra = {}) {
        extra.insert("sentAt", at);
        http.sendMessage(who, room, id, text, extra);
    };
    // Kept in a variable because d3 sends it and the reply d4 quotes it: both must carry the same
    // text.
    const QString plan = u"Планы на выходные:\n— в субботу горы\n— в воскресенье баня\n\n"
                         "Ты с нами?"_s;
    say(anna, scene.direct, u"d1"_s, u"Привет! Как дела?"_s, sentAt(2, 10, 5));
    say(scene.owner, scene.direct, u"d2"_s,
        u"Привет! Всё отлично, только вернулся из поездки, которая заняла почти всю неделю и "
        "оказалась куда интереснее, чем я думал"_s,
        sentAt(2, 10, 7));
    say(anna, scene.direct, u"d3"_s, plan, sentAt(1, 18, 30));
    say(scene.owner, scene.direct, u"d4"_s,
        u"Конечно! **В субботу** в семь у входа, *если* не будет дождя. Маршрут тут: "
        "https://example.org/routes/42 и [карта](https://example.org/map)"_s,
        sentAt(1, 18, 41), reference("replyTo", u"d3"_s, anna, plan));
    http.postJson(u"/v1/messages/d4/reactions"_s, {{"emoji", u"👍"_s}}, anna.token);
    http.postJson(u"/v1/messages/d4/reactions"_s, {{"emoji", u"🔥"_s}}, scene.owner.token);
    QJsonObject forward =
        reference("forwardOf", u"g1"_s, boris, u"Погода на субботу: ☀️ +18"_s);
    // The message's own kind, beside the forwardOfKind that `reference` set to "text".
    forward.insert("kind", u"forward"_s);
    say(anna, scene.direct, u"d5"_s, u"Смотри, что Борис прислал"_s, sentAt(0, 9, 12), forward);
    say(scene.owner, scene.direct, u"d7"_s, u"Отлично 😀🎉"_s, sentAt(0, 9, 20));
    // Replaces the text of d7 under the token of the user who sent it, which makes it the edited
    // message of the pictures.
    http.putJson(u"/v1/messages/d7"_s, {{"ciphertext", u"Отлично, берём куртки 😀🎉"_s}},
                 scene.owner.token);
    say(anna, scene.direct, u"d8"_s, u"ок"_s, sentAt(0, 9, 21));

    say(anna, scene.group, u"g1"_s, u"Погода на субботу: ☀️ +18"_s,
        sentAt(0, 8, 0));
    say(boris, scene.group, u"g2"_s, u"Беру палатку и *котелок*"_s, sentAt(0, 8, 3));
    say(scene.owner, scene.group, u"g3"_s, u"А я **термос**"_s, sentAt(0, 8, 4));
    say(anna, scene.group, u"g4"_s,
        u"Тогда встречаемся у станции, я напишу, когда выйду из дома. Не опаздывайте!"_s,
        sentAt(0, 8, 10));
    return scene;
}

// Saves three pictures in one theme from a single window: the direct room as it opens, the same
// room at its oldest messages, then the group.
void look(const Scene& scene, const QUrl& server, const QString& theme, const QDir& out) {
    bench::LookWindow look(
        server, theme, {scene.owner.token, scene.owner.userId, scene.owner.deviceId}, {480, 980});
    AppRouter& router = *look.context().appRouter();
    router.go(AppRouter::chatLocation(scene.direct));
    look.save(out, u"texts-direct"_s);
    auto* list = look.window().findChild<QQuickItem*>(u"messageList"_s);
    if (!list)
        qFatal("no message list");
    // A list view's content need not begin at 0, so the top is worked out from its origin, less
    // the margin above it: an origin of -1200 with a margin of 8 gives -1208.
    list->setProperty("contentY",
                      list->property("originY").toReal() - list->property("topMargin").toReal());
    look.save(out, u"texts-direct-oldest"_s);
    router.go(AppRouter::chatLocation(scene.group));
    look.save(out, u"texts-group"_s);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir out = bench::lookFolder(app.arguments());
    TestServer server;
    ServerTestClient http(server.baseUrl());
    // Filled once, so the light and the dark pictures show the same messages and can be compared
    // side by side.
    const Scene scene = fill(server, http);
    look(scene, server.baseUrl(), u"light"_s, out);
    look(scene, server.baseUrl(), u"dark"_s, out);
    return 0;
}
