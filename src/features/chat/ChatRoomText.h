#pragma once

#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class ChatMessageListModel;

// The list texts of the conversation screen, for QML.
class ZELKCORE_EXPORT ChatRoomText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The day divider above the message at `row` (row 0 the newest), "" when the row needs
    // none: it shows where a new day starts against the message just older.
    Q_INVOKABLE static QString dayDividerAt(const zelk::ChatMessageListModel* messages, int row);
    Q_INVOKABLE static QString senderLabel(const zelk::ChatMessage& message);
    // The dark theme, or a page background dark enough to draw on in dark colours.
    Q_INVOKABLE static bool isDarkSetting(bool darkTheme, const QColor& pageBackground);
};

} // namespace zelk
