/*
 * Writes shared items as one line of JSON and reads them back. Optional members are left out when
 * unset, and reading accepts their absence. Reading is all or nothing: one malformed item rejects
 * the whole message, so a caller never gets part of a list.
 */
#include "share/SharedItemsMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace zelk::SharedItemsMessage {

namespace {

// In the order of SharedItemType.
const QStringList typeNames{u"image"_s, u"video"_s, u"text"_s, u"file"_s, u"url"_s};

// A length in milliseconds that fits the record: at most about 31 years.
bool isDuration(const QJsonValue& value) {
    // The limit is exclusive and applies to the size of the number, so a negative length within it
    // passes too.
    return value.isDouble() && std::abs(value.toDouble()) < 1e12;
}

std::optional<SharedItem> decodeItem(const QJsonValue& value) {
    const QJsonObject item = value.toObject();
    const QJsonValue path = item.value("path"_L1);
    // The position in the list becomes the enum value: "video" is found at 1, which is
    // SharedItemType::Video. An unknown or missing type gives -1 and is refused below. A new type
    // must therefore take the same place in both lists.
    const qsizetype type = typeNames.indexOf(item.value("type"_L1).toString());
    const QJsonValue mimeType = item.value("mimeType"_L1);
    const QJsonValue duration = item.value("duration"_L1);
    // An absent optional member is undefined and accepted, while an explicit JSON null is neither
    // undefined nor of the right type, so it rejects the item.
    if (!value.isObject() || !path.isString() || type < 0 ||
        !(mimeType.isString() || mimeType.isUndefined()) ||
        !(isDuration(duration) || duration.isUndefined()))
        return std::nullopt;
    SharedItem read{.path = path.toString(), .type = SharedItemType(type)};
    if (mimeType.isString())
        read.mimeType = mimeType.toString();
    // The cast drops any fraction: 1500.7 becomes 1500. The limit checked above keeps the number
    // well inside qint64.
    if (duration.isDouble())
        read.duration = qint64(duration.toDouble());
    return read;
}

} // namespace

QByteArray encode(const QList<SharedItem>& items) {
    QJsonArray list;
    for (const SharedItem& item : items) {
        QJsonObject object{{u"path"_s, item.path}, {u"type"_s, typeNames.at(int(item.type))}};
        if (item.mimeType)
            object.insert(u"mimeType"_s, *item.mimeType);
        if (item.duration)
            object.insert(u"duration"_s, double(*item.duration));
        list.append(object);
    }
    // Compact output has no line breaks of its own, and those inside strings are escaped, so the
    // final newline is the only one and can mark the end of the message.
    return QJsonDocument(QJsonObject{{u"items"_s, list}}).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QList<SharedItem>> decode(const QByteArray& message) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    // This is fine even before the error check: a failed parse leaves a null document, whose
    // object is empty and whose "items" is undefined.
    const QJsonValue list = document.object().value("items"_L1);
    if (error.error != QJsonParseError::NoError || !list.isArray())
        return std::nullopt;
    QList<SharedItem> items;
    for (const QJsonValue& value : list.toArray()) {
        const std::optional<SharedItem> item = decodeItem(value);
        if (!item)
            return std::nullopt;
        items << *item;
    }
    return items;
}

} // namespace zelk::SharedItemsMessage
