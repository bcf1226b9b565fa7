#pragma once

#include "models/ChatMessage.h"
#include "models/MessageReference.h"
#include "zelkcore.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The texts and choices of a drawn message that follow from its data alone, for the bubble,
// its quoted blocks and the composer's preview.
class ZELKCORE_EXPORT MessageFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The send time as "HH:mm" in local time; the text itself when it cannot be read.
    Q_INVOKABLE static QString formatTime(const QString& sentAt);
    // A quoted message in one tidy line of text (zero-width characters gone, white space
    // runs made one space), or the word for its kind when no text is left.
    Q_INVOKABLE static QString textPreview(const QString& text, const QString& kind);
    // The word for a message of this kind.
    Q_INVOKABLE static QString kindLabel(const QString& kind);
    // Pictures, a video, a voice message or a video note with nothing else: drawn without
    // the bubble's background and frame.
    Q_INVOKABLE static bool isMediaOnly(const zelk::ChatMessage& message);
    // The quoted message's attachment when its content is one, else undefined.
    Q_INVOKABLE static QVariant referenceAttachment(const zelk::MessageReference& reference);
};

} // namespace zelk
