#pragma once

#include "platform/UrlOpener.h"

namespace zelk {

// Hands addresses to the desktop, which starts the default browser without waiting for it.
class ZELKCORE_EXPORT DesktopUrlOpener : public UrlOpener {
    Q_OBJECT

public:
    explicit DesktopUrlOpener(QObject* parent = nullptr)
        : UrlOpener(parent) {}

protected:
    bool openInBrowser(const QUrl& url) override;
};

} // namespace zelk
