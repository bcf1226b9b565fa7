#include "features/chat/groups/GroupInviteLink.h"

namespace zelk {

QString groupInviteLink(const QUrl& serverUrl, const QString& roomId) {
    // What a URI-component encoder leaves as it is besides the unreserved characters.
    const QByteArray encoded = QUrl::toPercentEncoding(roomId, "!'()*");
    QString address = serverUrl.toString();
    while (address.endsWith(u'/'))
        address.chop(1);
    return address + QStringLiteral("/?joinGroup=") + QString::fromLatin1(encoded);
}

} // namespace zelk
