#pragma once

#include "realtime/RealtimeFailure.h"

#include <QObject>
#include <QString>

#include <optional>

namespace zelk {

// The pending confirmation of one join. It settles at most once, as completed or failed;
// later attempts do nothing.
class JoinWaiter : public QObject {
    Q_OBJECT
public:
    bool isSettled() const { return m_settled; }
    // The failure once failed; nothing while pending or after completion.
    std::optional<RealtimeFailure> failure() const { return m_failure; }

    void complete();
    void fail(const RealtimeFailure& failure);

signals:
    void settled();

private:
    bool m_settled = false;
    std::optional<RealtimeFailure> m_failure;
};

} // namespace zelk
