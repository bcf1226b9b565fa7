/*
 * Serves the contact list and manages direct rooms, groups, members and topics. Handlers follow
 * one order: a require call on RoomService establishes that the caller may touch the room, the
 * body is checked next, and only then is anything changed. Failed checks leave as exceptions, so
 * later steps can assume valid input. Group routes mostly answer with groupJson, giving clients
 * the group after the change.
 */
#include "routes/RoomRoutes.h"

#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "http/JsonInput.h"
#include "services/AccountService.h"
#include "services/ContactListQuery.h"
#include "services/RoomService.h"

#include <QJsonArray>

namespace zelk::server {

namespace {

// Counted in UTF-16 units, as QString::size does, so an emoji outside the basic plane uses two of
// them.
constexpr int kMaxTitleLength = 128;

// Shared by groups and topics. Trimming comes before the length test, so a title of spaces alone
// is rejected as empty, while 128 characters with spaces around them still pass.
QString requiredTitle(const QJsonObject& body) {
    const QString title = json::stringOr(body, QStringLiteral("title"), {}).trimmed();
    if (title.isEmpty() || title.size() > kMaxTitleLength) {
        throw ApiError::fieldErrors(
            {{QStringLiteral("title"), QJsonArray{QStringLiteral("от 1 до 128 символов")}}});
    }
    return title;
}

} // namespace

RoomRoutes::RoomRoutes(RoomService& rooms, AccountService& accounts,
                       const ContactListQuery& contacts)
    : m_rooms(rooms)
    , m_accounts(accounts)
    , m_contacts(contacts) {}

void RoomRoutes::registerOn(ApiRouter& router) {
    // Throws at the first unknown ID. It is called before a room or membership is written, so a
    // bad list leaves nothing half done. An empty list passes.
    const auto requireUsers = [this](const QStringList& userIds) {
        for (const QString& userId : userIds) {
            if (!m_accounts.userExists(userId))
                throw ApiError::notFound(QStringLiteral("user_not_found"));
        }
    };

    router.add("GET", QStringLiteral("/v1/contact-list"), [this](const ApiRequest& request) {
        // contactsJson already returns JSON text, so it is spliced into the object as it is
        // instead of being parsed and written again. It must therefore be a complete JSON value.
        return HttpReply{200,
                         QByteArrayLiteral("application/json"),
                         "{\"contacts\":" + m_contacts.contactsJson(request.caller.userId) + '}',
                         {}};
    });

    router.add("POST", QStringLiteral("/v1/rooms/direct"), [=, this](const ApiRequest& request) {
        QStringList others =
            json::stringList(request.jsonObject(), QStringLiteral("participantUserIds"));
        // Trimming comes first, because the removals below compare exact strings.
        for (QString& id : others)
            id = id.trimmed();
        // Clients may list themselves or repeat an ID. For caller "ann", the list "ann", " bob ",
        // "bob" shrinks to "bob" and is accepted; "ann" alone shrinks to nothing and gives a 400.
        others.removeAll(request.caller.userId);
        others.removeDuplicates();
        if (others.size() != 1)
            throw ApiError::badRequest();
        requireUsers(others);
        const QString roomId = m_rooms.openDirect(request.caller.userId, others.first());
        // The member list is read back from the service, so it shows the room as stored.
        return HttpReply::json(
            {{QStringLiteral("roomId"), roomId},
             {QStringLiteral("kind"), QStringLiteral("direct")},
             {QStringLiteral("members"), QJsonArray::fromStringList(m_rooms.memberIds(roomId))}});
    });

    router.add("POST", QStringLiteral("/v1/rooms/group"), [=, this](const ApiRequest& request) {
        const QJsonObject body = request.jsonObject();
        const QString title = requiredTitle(body);
        QStringList members = json::stringList(body, QStringLiteral("participantUserIds"));
        members.removeDuplicates();
        // Checked before createGroup, so an unknown member prevents the group from being created
        // at all.
        requireUsers(members);
        const QString roomId = m_rooms.createGroup(request.caller.userId, title, members);
        // createGroup returns just an ID, so the room is loaded again for the reply.
        return HttpReply::json(m_rooms.groupJson(m_rooms.require(roomId)), 201);
    });

    router.add(
        "GET", QStringLiteral("/v1/rooms/group/{}/members"), [this](const ApiRequest& request) {
            const Room room = m_rooms.requireReadable(request.args[0], request.caller.userId);
            // Readable rooms of another kind are reported as missing, because this address is for
            // groups.
            if (room.kind != QLatin1String("group"))
                throw ApiError::notFound(QStringLiteral("room_not_found"));
            return HttpReply::json(m_rooms.groupJson(room));
        });

    router.add("PUT", QStringLiteral("/v1/rooms/group/{}"), [this](const ApiRequest& request) {
        // Ownership is settled before the body is read, so others get no field errors about a
        // group they do not own.
        const Room room = m_rooms.requireGroupOwner(request.args[0], request.caller.userId);
        const QJsonObject body = request.jsonObject();
        const QString title = requiredTitle(body);
        const QString about = json::stringOr(body, QStringLiteral("about"), {}).trimmed();
        // A missing "about" arrives here as an empty string, whereas avatarUrl stays optional, so
        // updateGroup can tell an absent value from a given one.
        m_rooms.updateGroup(room.roomId, title, about,
                            json::optionalString(body, QStringLiteral("avatarUrl")));
        // Loaded again, since the room held here still has the title from before the update.
        return HttpReply::json(m_rooms.groupJson(m_rooms.require(room.roomId)));
    });

    router.add(
        "POST", QStringLiteral("/v1/rooms/group/{}/members"), [=, this](const ApiRequest& request) {
            const Room room = m_rooms.requireGroupOwner(request.args[0], request.caller.userId);
            const QString userId =
                json::requiredString(request.jsonObject(), QStringLiteral("userId"));
            // Without this, an ID with no account behind it could be passed to addMember.
            requireUsers({userId});
            m_rooms.addMember(room.roomId, userId);
            return HttpReply::json(m_rooms.groupJson(room));
        });

    router.add("DELETE", QStringLiteral("/v1/rooms/group/{}/members/{}"),
               [this](const ApiRequest& request) {
                   const Room room =
                       m_rooms.requireGroupOwner(request.args[0], request.caller.userId);
                   // The first path argument is the group and the second the member. The creator
                   // cannot be removed, which keeps the owner in the group.
                   if (request.args[1] == room.createdBy)
                       throw ApiError::withCode(400, QStringLiteral("cannot_remove_owner"));
                   m_rooms.removeMember(room.roomId, request.args[1]);
                   return HttpReply::json(m_rooms.groupJson(room));
               });

    router.add(
        "POST", QStringLiteral("/v1/rooms/group/{}/join"), [this](const ApiRequest& request) {
            // None of the require checks are used here, since they ask for rights the caller gets
            // only by joining; admission is left to joinByInvitation.
            const Room room = m_rooms.joinByInvitation(request.args[0], request.caller.userId);
            return HttpReply::json(
                {{QStringLiteral("roomId"), room.roomId}, {QStringLiteral("title"), room.title}});
        });

    router.add("GET", QStringLiteral("/v1/rooms/{}/topics"), [this](const ApiRequest& request) {
        const Room room = m_rooms.requireReadable(request.args[0], request.caller.userId);
        // Other kinds of room have no topics, so reading gives an empty list that clients can
        // treat normally, while creating one below is an error.
        if (room.kind != QLatin1String("group"))
            return HttpReply::json({{QStringLiteral("topics"), QJsonArray()}});
        return HttpReply::json(m_rooms.topicsJson(room));
    });

    router.add("POST", QStringLiteral("/v1/rooms/{}/topics"), [this](const ApiRequest& request) {
        // Asks for the right to post, not just to read as when listing topics.
        const Room room = m_rooms.requirePostable(request.args[0], request.caller.userId);
        if (room.kind != QLatin1String("group"))
            throw ApiError::badRequest();
        const QString title = requiredTitle(request.jsonObject());
        return HttpReply::json(
            {{QStringLiteral("topic"), m_rooms.createTopic(room, title, request.caller.userId)}},
            201);
    });
}

} // namespace zelk::server
