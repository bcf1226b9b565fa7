#pragma once

#include "zelkcore.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zelk {

// One network operation of a view-model (a send, a save, a sign-in): `busy` while it runs and
// the screen's Russian line in `errorText` after a failure. The view-model owns it as a child,
// so a screen closed mid-request destroys it: `guard` ends the operation's body at the next
// await instead of letting it touch a destroyed view-model.
class ZELKCORE_EXPORT PendingOperation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view-model")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    // Turns the failure an operation threw into the line the screen shows.
    using FailureText = std::function<QString(std::exception_ptr)>;
    using Start = std::function<QCoro::Task<>()>;

    explicit PendingOperation(QObject* owner);

    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    // For lines found before any request (an empty field).
    void setErrorText(const QString& text);

    // Starts the operation unless one is running (then false, changing nothing): clears the
    // error line, is busy until the body ends, and shows `failureText(failure)` if it threw.
    bool run(Start start, FailureText failureText);

    // Awaits `task`, then ends the operation's body quietly when the owner is gone.
    template <typename T> QCoro::Task<T> guard(QCoro::Task<T> task) {
        QPointer self = this;
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (!self)
                throw OwnerGone{};
        } else {
            T value = co_await std::move(task);
            if (!self)
                throw OwnerGone{};
            co_return value;
        }
    }

signals:
    void busyChanged();
    void errorTextChanged();
    // The body ended without a failure (not emitted when the owner went away meanwhile).
    void succeeded();

private:
    struct OwnerGone {};

    QCoro::Task<> execute(Start start, FailureText failureText);
    void setBusy(bool busy);

    bool m_busy = false;
    QString m_errorText;
};

} // namespace zelk
