/*
 * Lets QML call the free functions behind the message list's labels and colours; nothing is
 * computed or stored here.
 */
#include "features/chat/ChatRoomText.h"

#include "features/chat/ChatScreenRules.h"
#include "features/chats/SheetPalette.h"

namespace zelk {

QString ChatRoomText::senderLabel(const ChatMessage& message) {
    return zelk::senderLabel(message);
}

bool ChatRoomText::isDarkSetting(bool darkTheme, const QColor& pageBackground) {
    return zelk::isDarkSetting(darkTheme, pageBackground);
}

} // namespace zelk
