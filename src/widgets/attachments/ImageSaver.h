#pragma once

#include "models/MessageAttachment.h"
#include "zelkcore.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

namespace zelk {

// Saves the picture of the viewer (`_saveImage`): a safe name to suggest, the picture's
// bytes from the web or this computer, the save dialog, then the file at the path the user
// chose and nowhere else.
class ZELKCORE_EXPORT ImageSaver : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ImageSaver(QObject* parent = nullptr);

    // `localAllowed`: the attachment is the sender's own copy on this computer.
    Q_INVOKABLE void save(const zelk::MessageAttachment& attachment, bool localAllowed);

signals:
    // The transient notice to show: "Картинка сохранена" or why it failed. Nothing follows a
    // cancelled dialog.
    void finished(const QString& notice);

private:
    QCoro::Task<> saveImage(MessageAttachment attachment, bool localAllowed);
    QCoro::Task<QByteArray> loadImageBytes(QString resolved, QString media);

    QNetworkAccessManager m_network;
};

} // namespace zelk
