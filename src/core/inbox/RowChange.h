#pragma once

#include "zelkcore.h"

#include <QStringList>

namespace zelk {

// How a list of ids became another, when it is one simple step: nothing moved, one id
// inserted at `to`, one removed from `from`, or one moved from `from` to `to` (its row in
// the new list). Anything else is a reset.
struct ZELKCORE_EXPORT RowChange {
    enum Kind { Same, Insert, Remove, Move, Reset };
    Kind kind = Reset;
    qsizetype from = -1;
    qsizetype to = -1;

    bool operator==(const RowChange&) const = default;
};

ZELKCORE_EXPORT RowChange rowChange(const QStringList& before, const QStringList& after);
// The same over lists of positions.
ZELKCORE_EXPORT RowChange rowChange(const QList<qsizetype>& before, const QList<qsizetype>& after);

} // namespace zelk
