#pragma once

#include "zelkcore.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

namespace zelk {

// Where a video note plays from: always a file on this computer. A note on the web is first
// downloaded whole to "/pelto-video-<microseconds><extension>" in the temporary folder
// (`_downloadRemoteVideo`); the file stays for the rest of the session.
class ZELKCORE_EXPORT VideoNoteSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString fileName MEMBER m_fileName NOTIFY addressChanged)
    Q_PROPERTY(QUrl localFile READ localFile NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)

public:
    explicit VideoNoteSource(QObject* parent = nullptr);

    QString address() const { return m_address; }
    void setAddress(const QString& address);
    QUrl localFile() const { return m_localFile; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }

    // Finds the local file again (after a failure too); a web address is downloaded.
    Q_INVOKABLE void prepare();

    // The extension the downloaded copy gets ("." included).
    static QString extensionFor(const QUrl& address, const QString& fileName);

signals:
    void addressChanged();
    void stateChanged();

private:
    QCoro::Task<> download(QString address);

    QNetworkAccessManager m_network;
    QString m_address;
    QString m_fileName;
    QUrl m_localFile;
    bool m_loading = false;
    bool m_failed = false;
};

} // namespace zelk
