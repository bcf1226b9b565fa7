/*
 * Passes the URL to QDesktopServices and returns whether that call succeeded.
 */
#include "platform/DesktopUrlOpener.h"

#include <QDesktopServices>

namespace zelk {

bool DesktopUrlOpener::openInBrowser(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace zelk
