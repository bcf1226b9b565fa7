/*
 * Gives QML the wall rules as static calls, adding the current clock for relative times. A post's
 * reactions are split in two for the card: the heart, present even at zero, and the rest in their
 * stored order.
 */
#include "features/profile/WallText.h"

#include "features/profile/WallRules.h"

#include <QDateTime>

namespace zelk {

QString WallText::relativeTime(const QString& sentAt) {
    return wall::relativeTime(sentAt, QDateTime::currentDateTime());
}

QString WallText::postTime(const QString& sentAt) {
    return wall::postTime(sentAt);
}

bool WallText::isPlainPost(const ChatMessage& post) {
    return wall::isPlainWallPost(post);
}

ChatMessage WallText::bubbleMessage(const ChatMessage& post) {
    return post.copyWith({.reactions = QList<MessageReaction>()});
}

QString WallText::heartEmoji() {
    return wall::heartEmoji;
}

QVariant WallText::heartReaction(const ChatMessage& post) {
    for (const MessageReaction& reaction : post.reactions) {
        // The comparison is exact, variation selector included, so a heart stored without U+FE0F
        // is listed among the other reactions.
        if (reaction.emoji == wall::heartEmoji)
            return QVariant::fromValue(reaction);
    }
    return QVariant::fromValue(MessageReaction{wall::heartEmoji, 0, false});
}

QVariantList WallText::otherReactions(const ChatMessage& post) {
    QVariantList others;
    for (const MessageReaction& reaction : post.reactions) {
        if (reaction.emoji != wall::heartEmoji)
            others.append(QVariant::fromValue(reaction));
    }
    return others;
}

bool WallText::reactedWith(const ChatMessage& post, const QString& emoji) {
    return std::any_of(post.reactions.cbegin(), post.reactions.cend(),
                       [&emoji](const MessageReaction& reaction) {
                           // The count plays no part: an emoji that only other people gave yields
                           // false.
                           return reaction.emoji == emoji && reaction.reactedByMe;
                       });
}

} // namespace zelk
