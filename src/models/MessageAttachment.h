#pragma once

#include "models/OrderedJsonObject.h"
#include "zelkcore.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace zelk {

// One file carried by a media message, as described in the message's attachments payload.
struct ZELKCORE_EXPORT MessageAttachment {
    Q_GADGET
    QML_VALUE_TYPE(messageAttachment)
    Q_PROPERTY(QString fileName MEMBER fileName)
    Q_PROPERTY(QString mimeType MEMBER mimeType)
    Q_PROPERTY(qint64 sizeBytes MEMBER sizeBytes)
    Q_PROPERTY(QString url READ urlText)
    Q_PROPERTY(QString localPath READ localPathText)
    Q_PROPERTY(int durationSec MEMBER durationSec)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(bool isImage READ isImage)
    Q_PROPERTY(bool isVideo READ isVideo)
    Q_PROPERTY(bool isAudio READ isAudio)
    Q_PROPERTY(QString resolvedHref READ resolvedHref)

public:
    QString fileName = QStringLiteral("file");
    QString mimeType = QStringLiteral("application/octet-stream");
    qint64 sizeBytes = 0;
    // The service's link to the uploaded file; may be relative to the service base URL.
    std::optional<QString> url{};
    // A file on the sending device, present only in the sender's not yet uploaded copy.
    std::optional<QString> localPath{};
    int durationSec = 0;
    QString caption{};

    static MessageAttachment fromJson(const QJsonObject& object);
    // Throws JsonError "Invalid attachment payload" when the text is not a JSON object.
    static MessageAttachment fromCiphertext(const QString& text);
    QJsonObject toJson() const;
    OrderedJsonObject toOrderedJson() const;

    // The attachments payload of a media message, both ways. Reading never fails: a payload
    // that cannot be decoded has no attachments.
    static QString encodePayload(const QList<MessageAttachment>& attachments);
    static QList<MessageAttachment> listFromPayload(const QString& text);

    bool isImage() const;
    bool isVideo() const;
    bool isAudio() const;
    // The local file when there is one, else the uploaded file's link, else "".
    QString resolvedHref() const;

    QString urlText() const { return url.value_or(QString()); }
    QString localPathText() const { return localPath.value_or(QString()); }

    bool operator==(const MessageAttachment&) const = default;

private:
    QString extension() const;
};

} // namespace zelk
