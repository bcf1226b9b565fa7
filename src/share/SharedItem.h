#pragma once

#include <QString>

#include <optional>

namespace zelk {

// The kinds of shared item, in this order.
enum class SharedItemType { Image, Video, Text, File, Url };

// One item handed to the app from outside: a file to send, or a text or link.
struct SharedItem {
    // A file's plain path or file address; for a text or link, the shared text itself.
    QString path;
    SharedItemType type = SharedItemType::File;
    // As the sender gave it.
    std::optional<QString> mimeType = std::nullopt;
    // A video's length in milliseconds, when known.
    std::optional<qint64> duration = std::nullopt;

    friend bool operator==(const SharedItem&, const SharedItem&) = default;
};

} // namespace zelk
