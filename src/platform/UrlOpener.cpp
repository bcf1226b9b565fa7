/*
 * Hands http and https addresses that have a host to openInBrowser() and refuses others.
 */
#include "platform/UrlOpener.h"

namespace zelk {

bool UrlOpener::open(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const bool isWebAddress = (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
    return isWebAddress && openInBrowser(url);
}

} // namespace zelk
