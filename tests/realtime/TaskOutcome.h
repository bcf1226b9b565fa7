#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

namespace zelk::test {

// How a task ended: its value, or the text of its failure.
template <typename T> struct TaskOutcome {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    QString failure;
};

namespace detail {
template <typename T> QCoro::Task<> capture(QCoro::Task<T> task, TaskOutcome<T>* outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace();
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (const std::exception& failure) {
        outcome->failure = QString::fromUtf8(failure.what());
    }
}
} // namespace detail

// Runs the task to its end in a nested event loop. QCoro::waitFor alone never returns when
// the task throws, so the failure is caught here first.
template <typename T> TaskOutcome<T> runToEnd(QCoro::Task<T> task) {
    TaskOutcome<T> outcome;
    QCoro::waitFor(detail::capture(std::move(task), &outcome));
    return outcome;
}

} // namespace zelk::test
