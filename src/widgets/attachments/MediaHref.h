#pragma once

#include "zelkcore.h"

#include <QString>
#include <QUrl>

// Where an attachment's media comes from: the service, another web address or this computer.
namespace zelk::mediahref {

// The service's scheme, host and port, without a path: the root of its media addresses.
ZELKCORE_EXPORT QString webOrigin(const QUrl& serverUrl);

// Web, blob, data and local ("/private/…", "file://…") addresses unchanged; any other
// address is taken as a path on the service at `origin`. Empty stays empty.
ZELKCORE_EXPORT QString resolveMediaHref(const QString& address, const QString& origin);

// Addresses a picture view loads over the network or inline: http, https, blob, data.
ZELKCORE_EXPORT bool isBrowserImageHref(const QString& address);

// Addresses of files on this computer.
ZELKCORE_EXPORT bool isLocalHref(const QString& address);

// The file-system path of a local address ("file://" form or a plain path).
ZELKCORE_EXPORT QString localPathOf(const QString& address);

} // namespace zelk::mediahref
