#pragma once

#include "zelkcore.h"

#include <QString>

// The rules of the profile editor and the password form, apart from any screen.
namespace zelk::profileedit {

// The about text holds at most this many characters as the reader sees them.
inline constexpr int aboutLimit = 150;

// Characters as the reader sees them (grapheme clusters).
ZELKCORE_EXPORT int visibleLength(const QString& text);
// The text cut after `limit` such characters.
ZELKCORE_EXPORT QString truncatedVisible(const QString& text, int limit);

// A failure of the first profile save worth one more try: its text names a time-out or a
// broken connection.
ZELKCORE_EXPORT bool isTransientSaveFailure(const QString& failureText);

// The line a password form shows before sending anything, "" when it may be sent. Nothing
// is trimmed: spaces count.
ZELKCORE_EXPORT QString passwordFormError(const QString& current, const QString& next,
                                          const QString& repeated);

// The line for a refused password change, from the failure's text form.
ZELKCORE_EXPORT QString changePasswordErrorMessage(const QString& failureText);

} // namespace zelk::profileedit
