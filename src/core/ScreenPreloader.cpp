/*
 * Starts asynchronous compilation of the given screens and holds the components until the router's
 * stack contains their source.
 */
#include "core/ScreenPreloader.h"

#include "core/AppRouter.h"

#include <QQmlComponent>

#include <algorithm>

namespace zelk {

ScreenPreloader::ScreenPreloader(QQmlEngine& engine, AppRouter& router,
                                 const QStringList& locations, QObject* parent)
    : QObject(parent)
    , m_router(router) {
    for (const QString& location : locations) {
        // The router is asked only for the source; its stack doesn't change.
        m_components.append(new QQmlComponent(&engine, router.match(location).source,
                                              QQmlComponent::Asynchronous, this));
    }
    connect(&router, &AppRouter::locationChanged, this, &ScreenPreloader::releaseShown);
}

void ScreenPreloader::releaseShown() {
    const QList<RoutePage> pages = m_router.pages();
    m_components.removeIf([&pages](QQmlComponent* component) {
        const bool shown = std::any_of(pages.cbegin(), pages.cend(), [component](const auto& page) {
            // Compared by file, not location: showing "/profile" also releases a component made
            // for "/profile/:userId", as both use one file.
            return page.source == component->url();
        });
        if (shown)
            component->deleteLater();
        return shown;
    });
}

} // namespace zelk
