#pragma once

#include "models/GroupTopic.h"
#include "zelkcore.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The chips of a group's topics bar: the general topic ("Общее") first, then every topic
// with an id of its own, in the group's order; each labelled with its trimmed title (a blank
// one shows "Общее" for the general topic and the id otherwise).
ZELKCORE_EXPORT QList<GroupTopic> topicChips(const QList<GroupTopic>& topics);

// The topics bar's chips for QML: bound to the conversation's topics and active topic.
class ZELKCORE_EXPORT GroupTopicChips : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList topics READ topics WRITE setTopics NOTIFY chipsChanged)
    Q_PROPERTY(QString activeTopicId READ activeTopicId WRITE setActiveTopicId NOTIFY chipsChanged)
    // Each chip: `topicId` and `title` (its label).
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    // The id of the chip shown selected.
    Q_PROPERTY(QString selectedTopicId READ selectedTopicId NOTIFY chipsChanged)

public:
    using QObject::QObject;

    QVariantList topics() const { return m_topics; }
    void setTopics(const QVariantList& topics);
    QString activeTopicId() const { return m_activeTopicId; }
    void setActiveTopicId(const QString& topicId);
    QVariantList chips() const;
    QString selectedTopicId() const;

signals:
    void chipsChanged();

private:
    QVariantList m_topics;
    QString m_activeTopicId;
};

} // namespace zelk
