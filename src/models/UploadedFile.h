#pragma once

#include "zelkcore.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

namespace zelk {

// The service's answer to a file upload.
struct ZELKCORE_EXPORT UploadedFile {
    Q_GADGET
    Q_PROPERTY(QString fileId MEMBER fileId)
    Q_PROPERTY(QString fileName MEMBER fileName)
    Q_PROPERTY(QString mimeType MEMBER mimeType)
    Q_PROPERTY(qint64 sizeBytes MEMBER sizeBytes)
    Q_PROPERTY(QString url MEMBER url)

public:
    QString fileId{};
    QString fileName = QStringLiteral("file");
    QString mimeType = QStringLiteral("application/octet-stream");
    qint64 sizeBytes = 0;
    // Relative to the service base URL, as the service gives it.
    QString url{};

    static UploadedFile fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool operator==(const UploadedFile&) const = default;
};

} // namespace zelk
