#pragma once

#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QString>

// The client's frames, as compact JSON text with the members in protocol order.
namespace zelk::realtime {

ZELKCORE_EXPORT QByteArray joinFrame(const QString& roomId, const QString& authToken);
// A reference travels whenever the message has one, even with an empty message id.
ZELKCORE_EXPORT QByteArray messageFrame(const ChatMessage& message);
// Marks a message "displayed" for the given device.
ZELKCORE_EXPORT QByteArray ackFrame(const QString& roomId, const QString& messageId,
                                    const QString& deviceId);

} // namespace zelk::realtime
