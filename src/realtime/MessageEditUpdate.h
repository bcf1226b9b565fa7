#pragma once

#include <QString>

namespace zelk {

// A message of the joined room got new content.
struct MessageEditUpdate {
    QString roomId;
    QString messageId;
    QString ciphertext;
    QString editedAt;

    bool operator==(const MessageEditUpdate&) const = default;
};

} // namespace zelk
