#pragma once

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
    // The failure text once failed; nothing while pending or after completion.
    std::optional<QString> failure() const { return m_failure; }

    void complete();
    void fail(const QString& text);

signals:
    void settled();

private:
    bool m_settled = false;
    std::optional<QString> m_failure;
};

} // namespace zelk
