/*
 * Finds the one-step change between two id lists by skipping their common head, then checking that
 * the rest matches when shifted by one row. The sizes choose the case: equal means same or move, a
 * difference of one means insert or remove, and all else is a reset.
 */
#include "core/inbox/RowChange.h"

#include <algorithm>

namespace zelk {

namespace {
// Whether before[first, first + count) equals after[first + shift, first + shift + count).
template <typename Id>
bool sameRun(const QList<Id>& before, const QList<Id>& after, qsizetype first, qsizetype count,
             qsizetype shift) {
    for (qsizetype i = first; i < first + count; ++i) {
        if (before.at(i) != after.at(i + shift))
            return false;
    }
    return true;
}

template <typename Id> RowChange changeBetween(const QList<Id>& before, const QList<Id>& after) {
    qsizetype head = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    if (before.size() == after.size()) {
        if (head == before.size())
            return {RowChange::Same};
        // The lists differ at head, so the loop below stops there at the latest and needs no
        // bound.
        qsizetype tail = before.size() - 1;
        while (before.at(tail) == after.at(tail))
            --tail;
        // [head, tail] differs: one row went up from tail to head, or down from head to tail.
        if (after.at(head) == before.at(tail) && sameRun(before, after, head, tail - head, 1))
            return {RowChange::Move, tail, head};
        // A B C D to A C D B: head is 1, tail is 3, and C D sits one row higher, so this is a move
        // from 1 to 3. Swapped neighbours already matched the test above.
        if (after.at(tail) == before.at(head) && sameRun(before, after, head + 1, tail - head, -1))
            return {RowChange::Move, head, tail};
        return {RowChange::Reset};
    }
    if (after.size() == before.size() + 1 && sameRun(before, after, head, before.size() - head, 1))
        return {RowChange::Insert, -1, head};
    // A removal is an insertion seen from the other side, hence the swapped lists.
    if (before.size() == after.size() + 1 && sameRun(after, before, head, after.size() - head, 1))
        return {RowChange::Remove, head, -1};
    return {RowChange::Reset};
}

} // namespace

RowChange rowChange(const QStringList& before, const QStringList& after) {
    return changeBetween(before, after);
}

RowChange rowChange(const QList<qsizetype>& before, const QList<qsizetype>& after) {
    return changeBetween(before, after);
}

} // namespace zelk
