#pragma once

#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The list texts of the conversation screen, for QML.
class ZELKCORE_EXPORT ChatRoomText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString senderLabel(const zelk::ChatMessage& message);
    // The dark theme, or a page background dark enough to draw on in dark colours.
    Q_INVOKABLE static bool isDarkSetting(bool darkTheme, const QColor& pageBackground);
};

} // namespace zelk
