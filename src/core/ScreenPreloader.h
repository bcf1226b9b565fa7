#pragma once

#include "zelkcore.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QQmlComponent;
class QQmlEngine;

namespace zelk {

class AppRouter;

// Compiles the screens that the start-up screen may hand over to, on the engine's loader
// thread while the window's first frames are drawn, so that the router shows them without
// compiling first. Each compiled screen is let go once the router has shown it: from then on
// the engine's own cache keeps it for as long as it is on the stack.
class ZELKCORE_EXPORT ScreenPreloader : public QObject {
    Q_OBJECT
public:
    ScreenPreloader(QQmlEngine& engine, AppRouter& router, const QStringList& locations,
                    QObject* parent = nullptr);

    // The screens still held, in the order given.
    QList<QQmlComponent*> components() const { return m_components; }

private:
    void releaseShown();

    AppRouter& m_router;
    QList<QQmlComponent*> m_components;
};

} // namespace zelk
