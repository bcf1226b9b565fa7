#pragma once

#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QString>

// The one-line previews of the inbox rows.
namespace zelk {

// A preview sent by the service, which may be a raw attachments payload: "3 фото",
// "Фото · caption", "Голосовое", "Файл · name"... Anything that does not decode is shown
// trimmed; this never fails.
ZELKCORE_EXPORT QString normalizePreview(const QString& text);

// The preview of a message the app sent or received, for `InboxController::applyMessage`.
ZELKCORE_EXPORT QString buildListPreview(const ChatMessage& message);

// The synchroniser's variant: a text message whose content is a single attachment object
// (as older clients sent them) is previewed as that attachment.
ZELKCORE_EXPORT QString buildSyncListPreview(const ChatMessage& message);

} // namespace zelk
