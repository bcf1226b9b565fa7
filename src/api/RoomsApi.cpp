/*
 * Opens and administers rooms through the shared ApiClient, with one request for each operation.
 * The answer goes to OpenedRoom or GroupInfo for parsing, is returned as it came, or is dropped
 * where only success matters. Failures of the request pass through to the caller as exceptions.
 */
#include "api/RoomsApi.h"

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "models/OrderedJsonObject.h"

#include <QJsonArray>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// With no suffix this is the path of the group itself, as updateGroup uses it. A suffix brings its
// own leading slash.
QString groupPath(const QString& roomId, QLatin1StringView suffix = {}) {
    return "/v1/rooms/group/"_L1 + ApiPath::segment(roomId) + suffix;
}

} // namespace

RoomsApi::RoomsApi(ApiClient* client)
    : m_client(client) {}

// Each operation reads `m_client` before its first suspension only.

QCoro::Task<OpenedRoom> RoomsApi::createDirectRoom(QStringList participantUserIds,
                                                   QString token) const {
    const QJsonObject body{
        {u"participantUserIds"_s, QJsonArray::fromStringList(participantUserIds)}};
    auto request = m_client->postJson(u"/v1/rooms/direct"_s, body, token);
    const QJsonObject answer = co_await std::move(request);
    co_return OpenedRoom::fromJson(answer);
}

QCoro::Task<OpenedRoom> RoomsApi::createGroupRoom(QStringList participantUserIds, QString title,
                                                  QString token) const {
    // The ordered object keeps title first; a QJsonObject would sort its keys and write
    // participantUserIds before it.
    OrderedJsonObject body;
    body.add(u"title"_s, title)
        .add(u"participantUserIds"_s, QJsonArray::fromStringList(participantUserIds));
    auto request = m_client->postJson(u"/v1/rooms/group"_s, body, token);
    const QJsonObject answer = co_await std::move(request);
    co_return OpenedRoom::fromJson(answer);
}

QCoro::Task<GroupInfo> RoomsApi::fetchGroupInfo(QString roomId, QString token) const {
    auto request = m_client->getJson(groupPath(roomId, "/members"_L1), token);
    const QJsonObject answer = co_await std::move(request);
    co_return GroupInfo::fromJson(answer);
}

QCoro::Task<GroupInfo> RoomsApi::updateGroup(QString about, std::optional<QString> avatarUrl,
                                             QString roomId, QString title, QString token) const {
    OrderedJsonObject body;
    body.add(u"title"_s, title).add(u"about"_s, about);
    // Title and about are in the body even when empty. An avatar that is not given leaves its
    // member out, which the service can tell apart from an empty string.
    if (avatarUrl)
        body.add(u"avatarUrl"_s, *avatarUrl);
    auto request = m_client->putJson(groupPath(roomId), body, token);
    const QJsonObject answer = co_await std::move(request);
    co_return GroupInfo::fromJson(answer);
}

// The three parameters share one type, so swapped arguments still compile; check the order at each
// call.
QCoro::Task<> RoomsApi::addGroupMember(QString roomId, QString token, QString userId) const {
    const QJsonObject body{{u"userId"_s, userId}};
    auto request = m_client->postJson(groupPath(roomId, "/members"_L1), body, token);
    co_await std::move(request);
}

QCoro::Task<> RoomsApi::removeGroupMember(QString roomId, QString token, QString userId) const {
    // The user id is passed through ApiPath::segment on its own, so that the slash before it
    // remains a separator.
    auto request =
        m_client->deleteJson(groupPath(roomId, "/members/"_L1) + ApiPath::segment(userId), token);
    co_await std::move(request);
}

QCoro::Task<OpenedRoom> RoomsApi::joinGroupByInvite(QString roomId, QString token) const {
    // The request has no body: the path names the group, and only the token can tell who is
    // joining.
    auto request = m_client->postJson(groupPath(roomId, "/join"_L1), std::nullopt, token);
    const QJsonObject answer = co_await std::move(request);
    co_return OpenedRoom::fromJson(answer);
}

QCoro::Task<QJsonObject> RoomsApi::openWallRoom(QString token, QString userId) const {
    auto request =
        m_client->postJson("/v1/rooms/wall/"_L1 + ApiPath::segment(userId), std::nullopt, token);
    // The answer is returned without a check of its members, so callers must cope with missing
    // ones.
    co_return co_await std::move(request);
}

} // namespace zelk
