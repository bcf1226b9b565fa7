#pragma once

#include "models/Contact.h"
#include "zelkcore.h"

#include <QList>
#include <QString>

// Who can be added to a new group, and the texts of the create-group sheet.
namespace zelk {

// The direct contacts that have a user id, sorted by label compared in lower case.
ZELKCORE_EXPORT QList<Contact> groupCandidates(const QList<Contact>& contacts);

// Whether a candidate passes the member search: an empty query (after trimming) passes
// everyone, otherwise the label, user id or about text must contain it, ignoring case.
ZELKCORE_EXPORT bool passesMemberFilter(const Contact& candidate, const QString& search);

// The line above the candidates: how many pass the filter while nobody is chosen, else how
// many are chosen.
ZELKCORE_EXPORT QString memberCounterText(int selectedCount, int passingCount);

// Why a group cannot be created yet, "" when it can. The title is checked first.
ZELKCORE_EXPORT QString groupValidationError(const QString& title, int selectedCount);

} // namespace zelk
