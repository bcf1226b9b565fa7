/*
 * Turns a call on a platform channel into a plain number for a badge. The returned handler checks
 * the method name and the argument before it calls `show`, so a refused call leaves the badge as
 * it was.
 */
#include "BadgeChannel.h"

#include <QVariantMap>

#include <stdexcept>

namespace {

// Needed beside toLongLong, which also converts the text "5" and gives 0 for a missing value.
bool isWholeNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

zelk::PlatformChannels::Handler badgeChannelHandler(std::function<void(int count)> show) {
    return [show = std::move(show)](const QString& method, const QVariantList& arguments) {
        if (method != QLatin1String("setBadgeCount"))
            throw std::invalid_argument("unknown method " + method.toStdString());
        const QVariant count = arguments.value(0).toMap().value(QStringLiteral("count"));
        const qlonglong value = count.toLongLong();
        if (arguments.size() != 1 || !isWholeNumber(count) || value < 0 || value > 9999)
            throw std::invalid_argument("setBadgeCount takes {\"count\": 0..9999}");
        show(int(value));
        return QVariant();
    };
}
