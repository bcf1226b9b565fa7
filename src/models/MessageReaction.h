#pragma once

#include "zelkcore.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// One emoji of a message's reaction summary.
struct ZELKCORE_EXPORT MessageReaction {
    Q_GADGET
    QML_VALUE_TYPE(messageReaction)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(bool reactedByMe MEMBER reactedByMe)

public:
    QString emoji{};
    int count = 0;
    bool reactedByMe = false;

    // `emoji` in its text form, `count` a number, `reactedByMe` or `reacted_by_me` true.
    static MessageReaction fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool operator==(const MessageReaction&) const = default;
};

} // namespace zelk
