#pragma once

#include "zelkcore.h"

#include <QString>
#include <QUrl>

namespace zelk {

// The web link that invites to the group `roomId`: the service's address followed by
// "/?joinGroup=" and the id encoded as a URI component.
ZELKCORE_EXPORT QString groupInviteLink(const QUrl& serverUrl, const QString& roomId);

} // namespace zelk
