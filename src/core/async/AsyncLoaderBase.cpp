/*
 * Reloads a loader periodically while at least one keeper object exists; the timer stops when the
 * last one is destroyed.
 */
#include "core/async/AsyncLoaderBase.h"

namespace zelk {

AsyncLoaderBase::AsyncLoaderBase(QObject* parent)
    : QObject(parent) {
    connect(&m_refreshTimer, &QTimer::timeout, this, &AsyncLoaderBase::reload);
}

void AsyncLoaderBase::setRefreshInterval(std::chrono::milliseconds interval) {
    // Does not start the timer, so set the interval before adding the first keeper.
    m_refreshTimer.setInterval(interval);
}

void AsyncLoaderBase::keepFreshWhile(QObject* keeper) {
    if (m_keepers.contains(keeper))
        return;
    m_keepers.append(keeper);
    // The keeper is already being destroyed when this runs, so its pointer only serves to find the
    // list entry.
    connect(keeper, &QObject::destroyed, this, [this, keeper] { forgetKeeper(keeper); });
    // Without an interval the value is never computed again on its own.
    if (!m_refreshTimer.isActive() && m_refreshTimer.interval() > 0)
        m_refreshTimer.start();
}

void AsyncLoaderBase::forgetKeeper(QObject* keeper) {
    m_keepers.removeAll(keeper);
    if (m_keepers.isEmpty())
        m_refreshTimer.stop();
}

} // namespace zelk
