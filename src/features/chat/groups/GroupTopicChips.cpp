/*
 * Builds the chips of a group's topics bar, with the general topic put in front. The QML object
 * stores the topics and active id as given and works out the chips and the selected id on each
 * read, so its setters only store and signal.
 */
#include "features/chat/groups/GroupTopicChips.h"

#include "features/chat/TopicRules.h"
#include "models/VariantList.h"

using namespace Qt::StringLiterals;

namespace zelk {

namespace {
const QString generalId = u"general"_s;
const QString generalTitle = u"Общее"_s;
} // namespace

QList<GroupTopic> topicChips(const QList<GroupTopic>& topics) {
    QList<GroupTopic> chips{{generalId, generalTitle}};
    for (const GroupTopic& topic : topics) {
        const QString id = topic.topicId.trimmed();
        // The general chip is already in place, so the group's own entry for it is dropped along
        // with its title. Other ids are not compared, so repeated ones stay: "general", "a", "a"
        // gives three chips.
        if (id.isEmpty() || id == generalId)
            continue;
        const QString title = topic.title.trimmed();
        chips.append({id, title.isEmpty() ? id : title});
    }
    return chips;
}

void GroupTopicChips::setTopics(const QVariantList& topics) {
    if (m_topics == topics)
        return;
    m_topics = topics;
    emit chipsChanged();
}

void GroupTopicChips::setActiveTopicId(const QString& topicId) {
    if (m_activeTopicId == topicId)
        return;
    m_activeTopicId = topicId;
    emit chipsChanged();
}

QVariantList GroupTopicChips::chips() const {
    QList<GroupTopic> topics;
    for (const QVariant& topic : m_topics)
        topics.append(topic.value<GroupTopic>());
    return toVariantList(topicChips(topics));
}

QString GroupTopicChips::selectedTopicId() const {
    return normalizeTopicId(m_activeTopicId);
}

} // namespace zelk
