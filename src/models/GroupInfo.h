#pragma once

#include "models/GroupMember.h"
#include "zelkcore.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// A group room's title, description, picture, creator and members.
struct ZELKCORE_EXPORT GroupInfo {
    Q_GADGET
    QML_VALUE_TYPE(groupInfo)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString about MEMBER about)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(QString createdBy MEMBER createdBy)
    Q_PROPERTY(QVariantList members READ memberList)

public:
    QString title = QStringLiteral("Group");
    QString about{};
    QString avatarUrl{};
    // User id of the group's creator, who administers it.
    QString createdBy{};
    QList<GroupMember> members{};

    // Text members in their text form; `members` must be a list when present.
    static GroupInfo fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    QVariantList memberList() const;

    bool operator==(const GroupInfo&) const = default;
};

} // namespace zelk
