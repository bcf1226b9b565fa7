#pragma once

#include "zelkcore.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// A topic of a group room; messages without a topic belong to "general".
struct ZELKCORE_EXPORT GroupTopic {
    Q_GADGET
    QML_VALUE_TYPE(groupTopic)
    Q_PROPERTY(QString topicId MEMBER topicId)
    Q_PROPERTY(QString title MEMBER title)

public:
    QString topicId{};
    QString title{};

    // `topic_id`, else `topicId`; both members in their text form.
    static GroupTopic fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    // Topic lists keep only topics with both an id and a title.
    bool isComplete() const { return !topicId.isEmpty() && !title.isEmpty(); }

    bool operator==(const GroupTopic&) const = default;
};

} // namespace zelk
