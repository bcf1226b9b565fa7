/*
 * Replaces the pending share as a whole and announces the replacement with the old and the new
 * state.
 */
#include "share/PendingShareController.h"

namespace zelk {

void PendingShareController::setItems(const QList<SharedItem>& items) {
    QList<SharedItem> kept;
    for (const SharedItem& item : items) {
        if (kept.size() == PendingShare::maxItems)
            break;
        if (!item.path.trimmed().isEmpty())
            kept.append(item);
    }
    if (!kept.isEmpty())
        setState(PendingShare{.items = kept});
}

void PendingShareController::clear() {
    setState(std::nullopt);
}

void PendingShareController::setState(State next) {
    // The exchange comes before the signal, so a slot that asks the controller already sees the
    // new state.
    State previous = std::exchange(m_state, std::move(next));
    emit stateChanged(previous, m_state);
}

} // namespace zelk
