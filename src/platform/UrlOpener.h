#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// Opens web addresses in the user's default browser. Addresses come from message text, so
// only http and https leave the app: a file or custom-scheme address could start a local
// program.
class ZELKCORE_EXPORT UrlOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The URL opener is a platform layer of AppContext")

public:
    // Whether the address went to the browser; false for any other scheme or without a host.
    Q_INVOKABLE bool open(const QUrl& url);

protected:
    explicit UrlOpener(QObject* parent = nullptr)
        : QObject(parent) {}

    virtual bool openInBrowser(const QUrl& url) = 0;
};

} // namespace zelk
