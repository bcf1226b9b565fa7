#pragma once

#include "models/GroupInfo.h"
#include "models/OpenedRoom.h"
#include "zelkcore.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelk {

class ApiClient;

// Creating and opening rooms, and administering group rooms. One instance is shared over the
// shared client, which must outlive the calls. Failures: RequestFailure, or JsonError for a
// mistyped member.
class ZELKCORE_EXPORT RoomsApi {
public:
    explicit RoomsApi(ApiClient* client);

    QCoro::Task<OpenedRoom> createDirectRoom(QStringList participantUserIds, QString token) const;
    QCoro::Task<OpenedRoom> createGroupRoom(QStringList participantUserIds, QString title,
                                            QString token) const;
    QCoro::Task<GroupInfo> fetchGroupInfo(QString roomId, QString token) const;
    // Sends `avatarUrl` only when one is given (an empty one included).
    QCoro::Task<GroupInfo> updateGroup(QString about, std::optional<QString> avatarUrl,
                                       QString roomId, QString title, QString token) const;
    QCoro::Task<> addGroupMember(QString roomId, QString token, QString userId) const;
    QCoro::Task<> removeGroupMember(QString roomId, QString token, QString userId) const;
    // An invitation is the group's room id; the answer names the group.
    QCoro::Task<OpenedRoom> joinGroupByInvite(QString roomId, QString token) const;
    // The answer carries `roomId`, `profile` and `canPost` (see ProfileView::fromWallJson).
    QCoro::Task<QJsonObject> openWallRoom(QString token, QString userId) const;

private:
    ApiClient* m_client;
};

} // namespace zelk
