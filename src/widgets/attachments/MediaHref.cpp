/*
 * Sorts media addresses by their prefixes and completes those that are relative to the service.
 */
#include "widgets/attachments/MediaHref.h"

#include "media/VideoUpload.h"

namespace zelk::mediahref {

using namespace Qt::StringLiterals;

// The result has no trailing slash, which resolveMediaHref relies on when it joins a path to it.
QString webOrigin(const QUrl& serverUrl) {
    return serverUrl
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                  QUrl::RemoveFragment)
        .toString();
}

bool isBrowserImageHref(const QString& address) {
    return address.startsWith("http://"_L1) || address.startsWith("https://"_L1) ||
           address.startsWith("blob:"_L1) || address.startsWith("data:"_L1);
}

bool isLocalHref(const QString& address) {
    return address.startsWith("file://"_L1) || address.startsWith("/private/"_L1);
}

QString resolveMediaHref(const QString& address, const QString& origin) {
    const QString trimmed = address.trimmed();
    // Must come before the slash test: a "/private/" path also starts with a slash and would
    // otherwise be joined to the origin.
    if (trimmed.isEmpty() || isBrowserImageHref(trimmed) || isLocalHref(trimmed))
        return trimmed;
    if (trimmed.startsWith(u'/'))
        return origin + trimmed;
    return origin + u'/' + trimmed;
}

QString localPathOf(const QString& address) {
    return videoupload::localFilePath(address);
}

} // namespace zelk::mediahref
