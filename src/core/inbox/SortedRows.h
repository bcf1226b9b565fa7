#pragma once

#include <QList>

#include <algorithm>
#include <numeric>
#include <utility>

namespace zelk {

// The inbox's rows in the controller's order (their positions) and in drawing order: newest
// `time` first, equal times in the controller's order. Both inbox list models sit on it: a
// changed row is found and placed by binary search, and moving it shifts positions, not rows.
// `Entry` has a `qint64 time`.
template <typename Entry> class SortedRows {
public:
    qsizetype size() const { return m_entries.size(); }
    const Entry& at(qsizetype position) const { return m_entries.at(position); }
    // The entry drawn at `row`.
    const Entry& atRow(qsizetype row) const { return m_entries.at(m_order.at(row)); }
    // Every position, in drawing order.
    const QList<qsizetype>& order() const { return m_order; }

    // Takes new entries, in the controller's order, and sorts them.
    void reset(QList<Entry> entries) {
        m_entries = std::move(entries);
        m_order.resize(m_entries.size());
        std::iota(m_order.begin(), m_order.end(), 0);
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this](qsizetype a, qsizetype b) { return isAbove(a, b); });
    }

    // The place of `position` in `sorted`, a selection of positions in drawing order; -1
    // when absent.
    qsizetype placeOf(const QList<qsizetype>& sorted, qsizetype position) const {
        const auto place =
            std::lower_bound(sorted.cbegin(), sorted.cend(), position,
                             [this](qsizetype a, qsizetype b) { return isAbove(a, b); });
        return place != sorted.cend() && *place == position ? place - sorted.cbegin() : -1;
    }

    // Where `position` would be drawn in `sorted` if it held `entry`, with the item at `skip`
    // (its current place, or -1) left out.
    qsizetype placeFor(const QList<qsizetype>& sorted, const Entry& entry, qsizetype position,
                       qsizetype skip) const {
        qsizetype low = 0;
        qsizetype high = sorted.size() - (skip >= 0 ? 1 : 0);
        while (low < high) {
            const qsizetype middle = (low + high) / 2;
            const qsizetype other = sorted.at(skip >= 0 && middle >= skip ? middle + 1 : middle);
            if (isAbove(m_entries.at(other), other, entry, position))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // Replaces the entry at `position` and moves it in the drawing order from `from` to `to`
    // (as given by placeOf and placeFor).
    void replace(qsizetype position, Entry entry, qsizetype from, qsizetype to) {
        m_entries[position] = std::move(entry);
        m_order.move(from, to);
    }

private:
    static bool isAbove(const Entry& a, qsizetype aPosition, const Entry& b, qsizetype bPosition) {
        return a.time != b.time ? a.time > b.time : aPosition < bPosition;
    }
    bool isAbove(qsizetype a, qsizetype b) const {
        return isAbove(m_entries.at(a), a, m_entries.at(b), b);
    }

    QList<Entry> m_entries;
    QList<qsizetype> m_order;
};

} // namespace zelk
