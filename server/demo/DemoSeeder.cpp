/*
 * Fills an empty service with a demo world by calling the same services that real requests use.
 * seed() first creates the people with avatar, profile and session, then plays a fixed script of
 * chats, a group and walls through DemoWriter, which turns user ids into callers and relative
 * times into timestamps. The order of the script matters: ids returned by earlier steps feed later
 * ones, and the place of a read() call decides which messages come after the read mark.
 */
#include "demo/DemoSeeder.h"

#include "services/AccountService.h"
#include "services/DeliveryService.h"
#include "services/FileStore.h"
#include "services/MessageService.h"
#include "services/PasswordHasher.h"
#include "services/ProfileService.h"
#include "services/RoomService.h"
#include "storage/Database.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>

namespace zelk::server {

namespace {

// One row of the cast. The colour and initials are not stored as such; they only go into the
// generated avatar.
struct Person {
    QString userId;
    QString displayName;
    QString about;
    QString city;
    QString colour;
    QString initials;
};

// The ids must agree with the literals used in seed(), because DemoWriter looks callers up by
// them. The position matters too: seed() pairs entry i with password hash i.
const QList<Person> kPeople = {
    {QStringLiteral("demo"), QStringLiteral("Алекс Демин"), QStringLiteral("Пробую ZELK Messenger"),
     QStringLiteral("Москва"), QStringLiteral("#DE8644"), QStringLiteral("АД")},
    {QStringLiteral("anna"), QStringLiteral("Анна Смирнова"),
     QStringLiteral("Дизайнер интерфейсов"), QStringLiteral("Санкт-Петербург"),
     QStringLiteral("#7E57C2"), QStringLiteral("АС")},
    {QStringLiteral("boris"), QStringLiteral("Борис Кузнецов"), QStringLiteral("Бэкенд и походы"),
     QStringLiteral("Казань"), QStringLiteral("#26A69A"), QStringLiteral("БК")},
    {QStringLiteral("maria"), QStringLiteral("Мария Иванова"),
     QStringLiteral("Тестирую всё подряд"), QStringLiteral("Новосибирск"),
     QStringLiteral("#EF5350"), QStringLiteral("МИ")},
    {DemoSeeder::kBotUserId, QStringLiteral("ZELK Ассистент"),
     QStringLiteral("Бот: отвечает на сообщения"), QString(), QStringLiteral("#42A5F5"),
     QStringLiteral("AI")},
};

// Both values go into the markup unescaped, so they must hold no XML special characters; the
// callers pass fixed colours and a few letters.
QByteArray pictureSvg(const QString& colour, const QString& text) {
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                          "viewBox=\"0 0 256 256\"><rect width=\"256\" height=\"256\" fill=\"%1\"/>"
                          "<text x=\"128\" y=\"152\" font-family=\"Roboto, sans-serif\" "
                          "font-size=\"88\" font-weight=\"bold\" fill=\"#FFFFFF\" "
                          "text-anchor=\"middle\">%2</text></svg>")
        .arg(colour, text)
        .toUtf8();
}

// Builds the demo conversations through the real message path.
class DemoWriter {
public:
    // The clock is read once, so all timestamps of the script count from the same moment and keep
    // their distances however long seeding takes. The services are held by reference and must
    // outlive the writer.
    DemoWriter(DemoSeeder::Services& services, QHash<QString, AuthUser> people)
        : m_services(services)
        , m_people(std::move(people))
        , m_now(QDateTime::currentDateTimeUtc()) {}

    // A message sent daysAgo days and minutesAgo minutes before now.
    QString say(const QString& userId, const QString& roomId, int daysAgo, int minutesAgo,
                const QString& text, QJsonObject extra = {}) {
        // Numbered in call order and padded to three digits: demo-001, demo-002 and so on. The ids
        // are the same in every data folder, so the script can run only once per database.
        const QString messageId =
            QStringLiteral("demo-%1").arg(++m_counter, 3, 10, QLatin1Char('0'));
        extra.insert(QStringLiteral("roomId"), roomId);
        extra.insert(QStringLiteral("messageId"), messageId);
        extra.insert(QStringLiteral("ciphertext"), text);
        // Both offsets are subtracted, so negative minutes move forward again: 3 days and -2
        // minutes means two minutes after the moment exactly three days ago. That is how a reply
        // lands just behind its question.
        extra.insert(
            QStringLiteral("sentAt"),
            m_now.addDays(-daysAgo).addSecs(-60LL * minutesAgo).toString(Qt::ISODateWithMs));
        // Only a missing kind is filled in; an attachment brings its own "file" through extra.
        if (!extra.contains(QStringLiteral("kind")))
            extra.insert(QStringLiteral("kind"), QStringLiteral("text"));
        // value() gives an empty AuthUser for an unknown id instead of failing here, so a new
        // speaker must be added to kPeople first.
        m_services.messages.send(m_people.value(userId), extra);
        return messageId;
    }

    void react(const QString& userId, const QString& messageId, const QString& emoji) {
        m_services.messages.setReaction(m_people.value(userId), messageId, emoji);
    }

    // Acts on the room as it stands at this point of the script; messages said afterwards are not
    // covered.
    void read(const QString& userId, const QString& roomId) {
        m_services.delivery.markRoomRead(m_people.value(userId), roomId);
    }

private:
    DemoSeeder::Services& m_services;
    QHash<QString, AuthUser> m_people;
    QDateTime m_now;
    int m_counter = 0;
};

// Makes the extra fields of a reply to a text message. The quoted text is passed in rather than
// looked up, so the caller has to repeat the original's wording.
QJsonObject replyTo(const QString& messageId, const QString& senderId, const QString& text) {
    return {{QStringLiteral("replyToMessageId"), messageId},
            {QStringLiteral("replyToSenderId"), senderId},
            {QStringLiteral("replyToKind"), QStringLiteral("text")},
            {QStringLiteral("replyToCiphertext"), text}};
}

} // namespace

DemoSeeder::DemoSeeder(Services services, QString password)
    : m_services(services)
    , m_password(std::move(password)) {}

// The demo user's account serves as the marker that seeding was done: when it exists, nothing is
// touched, even if other demo people are missing. Otherwise the whole world is written inside one
// transaction.
bool DemoSeeder::seed() {
    if (m_services.accounts.userExists(kDemoUserId))
        return false;
    // Hashing is slow on purpose, so it is finished before the transaction opens. All people share
    // the password, but hash() runs once for each of them.
    QList<PasswordHash> hashes;
    for (qsizetype i = 0; i < kPeople.size(); ++i)
        hashes.append(PasswordHasher::hash(m_password));

    m_services.db.transaction([&] {
        QHash<QString, AuthUser> people;
        for (qsizetype i = 0; i < kPeople.size(); ++i) {
            const Person& person = kPeople[i];
            // The account comes first because the following steps refer to its id; the avatar must
            // be saved before the profile update, which needs its URL.
            m_services.accounts.createUser(person.userId, hashes[i]);
            const StoredFile avatar = m_services.files.save(
                person.userId, QStringLiteral("avatar-%1.svg").arg(person.userId),
                QStringLiteral("image/svg+xml"), pictureSvg(person.colour, person.initials));
            m_services.profiles.update(person.userId,
                                       {{QStringLiteral("displayName"), person.displayName},
                                        {QStringLiteral("about"), person.about},
                                        {QStringLiteral("city"), person.city},
                                        {QStringLiteral("avatarUrl"), avatar.url()}});
            // Opened for the device id: sending, reacting and reading all act as a user together
            // with a device.
            const DeviceSession session = m_services.accounts.openSession(
                person.userId, QStringLiteral("ZELK demo"), QStringLiteral("web"));
            people.insert(person.userId, AuthUser{person.userId, session.deviceId});
        }
        // The writer takes its own copy of the map, so it can only be built after the loop has
        // added everybody.
        DemoWriter write(m_services, people);
        const QString demo = kDemoUserId;

        // Follows first, so that the walls' posts leave notifications.
        m_services.profiles.follow(demo, QStringLiteral("anna"));
        m_services.profiles.follow(QStringLiteral("boris"), demo);
        m_services.profiles.follow(QStringLiteral("maria"), QStringLiteral("anna"));

        const QString anna = m_services.rooms.openDirect(demo, QStringLiteral("anna"));
        write.say("anna", anna, 3, 0, QStringLiteral("Привет! Ты уже попробовал новый ZELK?"));
        write.say(demo, anna, 3, -2, QStringLiteral("Привет! Только поставил, выглядит здорово"));
        // The id is kept because both the reaction and the reply below point to this message.
        const QString tip = write.say(
            "anna", anna, 3, -3,
            QStringLiteral(
                "Попробуй реакции и ответы на сообщения 🙂"));
        write.react(demo, tip, QStringLiteral("👍"));
        // The quoted text repeats the message above word for word; change the two together.
        write.say(demo, anna, 2, 0, QStringLiteral("Получилось! Ответил на твоё сообщение"),
                  replyTo(tip, QStringLiteral("anna"),
                          QStringLiteral("Попробуй реакции и ответы на сообщения "
                                         "🙂")));
        const StoredFile sketch = m_services.files.save(
            QStringLiteral("anna"), QStringLiteral("обложка.svg"), QStringLiteral("image/svg+xml"),
            pictureSvg(QStringLiteral("#FFB74D"), QStringLiteral("ZELK")));
        // A file message carries its description as compact JSON in the ciphertext field: the
        // stored file's own fields plus a caption. The file therefore has to be saved first.
        QJsonObject attachment = sketch.toJson();
        attachment.insert(QStringLiteral("caption"), QStringLiteral("Набросок новой обложки"));
        const QString cover =
            write.say("anna", anna, 1, 0,
                      QString::fromUtf8(QJsonDocument(attachment).toJson(QJsonDocument::Compact)),
                      {{QStringLiteral("kind"), QStringLiteral("file")}});
        write.react(demo, cover, QStringLiteral("🔥"));
        write.say(demo, anna, 1, -20, QStringLiteral("Огонь! Забираю в профиль"));
        // Both sides read here, before Anna's last two messages, so those remain unread for the
        // demo user when the app is first opened.
        write.read(demo, anna);
        write.read(QStringLiteral("anna"), anna);
        write.say("anna", anna, 0, 60, QStringLiteral("Завтра созвон в 11:00, не забудь"));
        write.say("anna", anna, 0, 30, QStringLiteral("И захвати идеи по темам в группе"));

        const QString boris = m_services.rooms.openDirect(demo, QStringLiteral("boris"));
        write.say("boris", boris, 5, 0, QStringLiteral("Как съездил в горы?"));
        write.say(demo, boris, 5, -15, QStringLiteral("Отлично! Фото скину позже"));
        write.say("boris", boris, 4, 0, QStringLiteral("Жду 🏔"));
        // The demo user reads after Boris's last message, and Boris reads after the answer that
        // follows, so this chat ends with nothing unread on either side.
        write.read(demo, boris);
        write.say(demo, boris, 2, 0, QStringLiteral("Вот, как обещал: завтра выложу на стену"));
        write.read(QStringLiteral("boris"), boris);

        const QString bot = m_services.rooms.openDirect(demo, kBotUserId);
        // Sent under the bot's own id, which DemoBot::consider() ignores, so the greeting triggers
        // no automatic answer.
        write.say(kBotUserId, bot, 3, 30,
                  QStringLiteral("Привет! Я ZELK Ассистент. Напиши мне что-нибудь — я отвечу."));
        write.read(demo, bot);

        const QString group = m_services.rooms.createGroup(
            demo, QStringLiteral("Команда ZELK"),
            {QStringLiteral("anna"), QStringLiteral("boris"), QStringLiteral("maria")});
        // Saved ahead of updateGroup(), which takes the picture's URL.
        const StoredFile groupPicture = m_services.files.save(
            demo, QStringLiteral("group.svg"), QStringLiteral("image/svg+xml"),
            pictureSvg(QStringLiteral("#5C6BC0"), QStringLiteral("ZK")));
        m_services.rooms.updateGroup(group, QStringLiteral("Команда ZELK"),
                                     QStringLiteral("Обсуждаем релизы и дизайн"),
                                     groupPicture.url());
        // createTopic() wants a Room and not an id, so the group is loaded once for both topics.
        const Room groupRoom = m_services.rooms.require(group);
        const QString releases =
            m_services.rooms.createTopic(groupRoom, QStringLiteral("Релизы"), demo)
                .value(QStringLiteral("topicId"))
                .toString();
        const QString design =
            m_services.rooms
                .createTopic(groupRoom, QStringLiteral("Дизайн"), QStringLiteral("anna"))
                .value(QStringLiteral("topicId"))
                .toString();
        // say() takes its extra fields by value, so one object can serve several messages of a
        // topic.
        const QJsonObject inReleases{{QStringLiteral("topicId"), releases}};
        const QJsonObject inDesign{{QStringLiteral("topicId"), design}};
        // Without a topicId these messages belong to neither of the two topics.
        write.say("maria", group, 2, 0, QStringLiteral("Всем привет! Тестирую свежую сборку"));
        const QString server =
            write.say("boris", group, 2, -5, QStringLiteral("Сервер поднят локально, всё летает"));
        write.react("maria", server, QStringLiteral("🚀"));
        write.react(demo, server, QStringLiteral("🚀"));
        // Within one day the minutes count down, 120, 110, 90, 80, which puts the messages in
        // chronological order across both topics.
        write.say(demo, group, 1, 120, QStringLiteral("Планируем релиз в пятницу"), inReleases);
        write.say("boris", group, 1, 110, QStringLiteral("Успею с бэкендом"), inReleases);
        write.say("anna", group, 1, 90, QStringLiteral("Новые иконки готовы, гляньте"), inDesign);
        write.say("maria", group, 1, 80, QStringLiteral("Красиво!"), inDesign);
        // Placed before Maria's question, which leaves exactly that one message after the demo
        // user's read mark.
        write.read(demo, group);
        write.say("maria", group, 0, 10, QStringLiteral("Кто пойдёт на демо-день?"));

        // Walls are addressed by an id computed from the user's, so unlike the chats and the group
        // no room is opened here.
        const QString demoWall = RoomService::wallRoomId(demo);
        const QString annaWall = RoomService::wallRoomId(QStringLiteral("anna"));
        const QString first =
            write.say(demo, demoWall, 3, 0, QStringLiteral("Мой первый пост на стене ZELK"));
        write.react("anna", first, QStringLiteral("❤️"));
        write.react("boris", first, QStringLiteral("👍"));
        // The demo user and Maria already follow Anna at this point, as the follows were made at
        // the start.
        const QString project = write.say("anna", annaWall, 2, 0,
                                          QStringLiteral("Запустила новый проект — скоро покажу!"));
        for (const QString& fan : {demo, QStringLiteral("boris"), QStringLiteral("maria")})
            write.react(fan, project, QStringLiteral("❤️"));
        write.say("anna", annaWall, 0, 45, QStringLiteral("Делюсь подборкой любимых шрифтов"));
    });
    return true;
}

} // namespace zelk::server
