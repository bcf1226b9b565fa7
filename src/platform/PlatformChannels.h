#pragma once

#include "zelkcore.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace zelk {

// A channel call that no plug-in answers.
class ZELKCORE_EXPORT MissingPlatformHandler : public std::runtime_error {
public:
    MissingPlatformHandler(const QString& channel, const QString& method)
        : std::runtime_error(QStringLiteral("no platform handler for %1 on channel %2")
                                 .arg(method, channel)
                                 .toStdString()) {}
};

// Registry of named platform channels: the host program registers one handler per channel
// (for example "zelk/notifications") and the app library invokes methods on them by name.
class ZELKCORE_EXPORT PlatformChannels {
public:
    using Handler = std::function<QVariant(const QString& method, const QVariantList& arguments)>;

    // The registry the host program fills before the app library starts.
    static PlatformChannels& instance();

    // Replaces any handler registered earlier under the same channel name.
    void registerHandler(const QString& channel, Handler handler);
    bool hasHandler(const QString& channel) const;

    // Runs the channel's handler; throws MissingPlatformHandler when none is registered.
    QVariant invoke(const QString& channel, const QString& method,
                    const QVariantList& arguments = {}) const;

private:
    QHash<QString, Handler> m_handlers;
};

} // namespace zelk
