#pragma once

#include "share/PendingShare.h"
#include "zelkcore.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace zelk {

// The observable holder of the pending share (`pendingShareProvider`): none at first, set
// when items are shared into the app, none again once they are sent or the user closes the
// share screen.
class ZELKCORE_EXPORT PendingShareController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.pendingShareProvider")
    Q_PROPERTY(bool hasShare READ hasShare NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)

public:
    using State = std::optional<PendingShare>;

    explicit PendingShareController(QObject* parent = nullptr)
        : QObject(parent) {}

    State state() const { return m_state; }
    bool hasShare() const { return m_state.has_value(); }
    // The pending share's title, "" without one.
    QString title() const { return m_state ? m_state->title() : QString(); }

    // Keeps the items with a path that is not blank, the first 8 of them, as the new pending
    // share; when none is left the previous value stays.
    void setItems(const QList<SharedItem>& items);
    Q_INVOKABLE void clear();

signals:
    void stateChanged(const zelk::PendingShareController::State& previous,
                      const zelk::PendingShareController::State& next);

private:
    void setState(State next);

    State m_state;
};

} // namespace zelk
