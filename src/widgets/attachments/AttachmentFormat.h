#pragma once

#include "models/MessageAttachment.h"
#include "zelkcore.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace zelk {

// The attachment rules the views of QML call: where a picture or video comes from, the texts
// under attachments and the payload of a message.
class ZELKCORE_EXPORT AttachmentFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AttachmentFormat(QString origin, QObject* parent = nullptr);
    static AttachmentFormat* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // `_resolveMediaHref` against the service of the current composition root.
    Q_INVOKABLE QString resolveMediaHref(const QString& address) const;
    // The address a picture or video view loads `attachment` from: a web address, a local
    // file as "file://", or "" when there is none. Local files are shown only for
    // `localAllowed` (the sender's own copy on this computer): a received message naming a
    // file on this computer shows nothing from it.
    Q_INVOKABLE QString mediaSource(const zelk::MessageAttachment& attachment,
                                    bool localAllowed) const;
    Q_INVOKABLE bool isWebAddress(const QString& address) const;
    Q_INVOKABLE QString formatDuration(qint64 seconds) const;
    Q_INVOKABLE QString sizeText(qint64 sizeBytes) const;
    Q_INVOKABLE QString joinParts(const QStringList& parts) const;
    // The type and the size, for `_AttachmentMeta` and `_collectionSubtitle`.
    Q_INVOKABLE QString typeAndSize(const zelk::MessageAttachment& attachment) const;
    Q_INVOKABLE QString safeFileName(const zelk::MessageAttachment& attachment) const;
    // The attachments a message's text carries; none when it carries none.
    Q_INVOKABLE QVariantList attachmentsOf(const QString& payload) const;
    // The captions of `attachments` (MessageAttachment values), trimmed, without empty ones,
    // one per line.
    Q_INVOKABLE QString captionText(const QVariantList& attachments) const;

private:
    QString m_origin;
};

} // namespace zelk
