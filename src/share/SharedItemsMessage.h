#pragma once

#include "share/SharedItem.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace zelk {

// The message a second start of the app sends to the running one: one line of JSON,
// {"items":[{"path","type","mimeType","duration"}…]}, with the type as "image", "video",
// "text", "file" or "url".
namespace SharedItemsMessage {

ZELKCORE_EXPORT QByteArray encode(const QList<SharedItem>& items);
// Nothing when the message is not of that form: not JSON, an unknown type, a path that is not
// text.
ZELKCORE_EXPORT std::optional<QList<SharedItem>> decode(const QByteArray& message);

} // namespace SharedItemsMessage

} // namespace zelk
