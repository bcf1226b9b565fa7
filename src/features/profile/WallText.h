#pragma once

#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// What a wall post card shows that follows from the post, for QML.
class ZELKCORE_EXPORT WallText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString relativeTime(const QString& sentAt);
    Q_INVOKABLE static QString postTime(const QString& sentAt);
    Q_INVOKABLE static bool isPlainPost(const zelk::ChatMessage& post);
    // The post as its bubble draws it: without the reactions, which are under the card instead.
    Q_INVOKABLE static zelk::ChatMessage bubbleMessage(const zelk::ChatMessage& post);
    Q_INVOKABLE static QString heartEmoji();
    // The heart's reaction ({emoji, count, reactedByMe}; count 0 when nobody gave one), and
    // every other reaction in order.
    Q_INVOKABLE static QVariant heartReaction(const zelk::ChatMessage& post);
    Q_INVOKABLE static QVariantList otherReactions(const zelk::ChatMessage& post);
    // Whether the viewer gave this emoji to the post.
    Q_INVOKABLE static bool reactedWith(const zelk::ChatMessage& post, const QString& emoji);
};

} // namespace zelk
