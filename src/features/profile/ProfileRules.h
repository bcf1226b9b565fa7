#pragma once

#include "models/Profile.h"
#include "zelkcore.h"

#include <QString>
#include <QUrl>

#include <optional>

// What the profile header shows that follows from the profile alone.
namespace zelk::profile {

// Up to two upper-cased initials of a name: the first two characters of one word, else the
// first character of each of the first two words; "Z" for a blank name. Characters are
// UTF-16 code units.
ZELKCORE_EXPORT QString buildInitials(const QString& name);

// The display name: the trimmed `displayName`, else the user id.
ZELKCORE_EXPORT QString displayName(const Profile& profile);

// The followers shown while the viewer's own follow change (`override`) may not have reached
// the loaded count yet.
ZELKCORE_EXPORT int displayFollowerCount(const Profile& profile, std::optional<bool> override);

// "с марта 2023" for an ISO 8601 time, read as written (no conversion to local time); a text
// that is not such a time is returned unchanged.
ZELKCORE_EXPORT QString formatProfileDate(const QString& createdAt);

// The word after a post count in the pinned bar: "публикация", "публикации" or "публикаций".
ZELKCORE_EXPORT QString publicationsWord(int count);

// The service's own web host as links name it: host, and port when it has one.
ZELKCORE_EXPORT QString webHost(const QUrl& serviceUrl);

// The profile's link as shown: the website without its scheme and trailing slash, else the
// service's web host, "/" and the user id.
ZELKCORE_EXPORT QString profileDisplayLink(const Profile& profile, const QString& webHost);

// The link put on the clipboard: the display link with "https://" unless it has a scheme.
ZELKCORE_EXPORT QString profileClipboardLink(const Profile& profile, const QString& webHost);

} // namespace zelk::profile
