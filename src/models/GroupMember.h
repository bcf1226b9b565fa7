/*
 * Declares the value type that GroupInfo stores in its member list, readable from QML and
 * convertible to and from JSON.
 */
#pragma once

#include "zelkcore.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// One member of a group room.
struct ZELKCORE_EXPORT GroupMember {
    Q_GADGET
    QML_VALUE_TYPE(groupMember)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)

public:
    QString userId{};
    QString displayName{};
    QString avatarUrl{};

    static GroupMember fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // The defaulted comparison in GroupInfo compares its member list and so depends on this
    // operator.
    bool operator==(const GroupMember&) const = default;
};

} // namespace zelk
