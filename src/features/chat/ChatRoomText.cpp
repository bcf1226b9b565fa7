#include "features/chat/ChatRoomText.h"

#include "features/chat/ChatMessageListModel.h"
#include "features/chat/ChatScreenRules.h"
#include "features/chats/SheetPalette.h"

namespace zelk {

QString ChatRoomText::dayDividerAt(const ChatMessageListModel* messages, int row) {
    if (!messages || row < 0 || row >= messages->count())
        return {};
    const QList<ChatMessage>& oldestFirst = messages->messages();
    const qsizetype index = oldestFirst.size() - 1 - row;
    const QString& sentAt = oldestFirst.at(index).sentAt;
    const std::optional<QString> previous =
        index > 0 ? std::optional<QString>(oldestFirst.at(index - 1).sentAt) : std::nullopt;
    return shouldShowDayDivider(previous, sentAt) ? formatDayDivider(sentAt) : QString();
}

QString ChatRoomText::senderLabel(const ChatMessage& message) {
    return zelk::senderLabel(message);
}

bool ChatRoomText::isDarkSetting(bool darkTheme, const QColor& pageBackground) {
    return zelk::isDarkSetting(darkTheme, pageBackground);
}

} // namespace zelk
