#pragma once

#include <QCoroTask>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace zelk {

// The outcome of a task awaited with a time limit: its value (`true` for a task without one),
// or nothing when the limit passed first.
template <typename T>
using WithinLimit = std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>;

namespace detail {

template <typename T> struct DeadlineState {
    bool settled = false;
    WithinLimit<T> value;
    std::exception_ptr failure;
    std::coroutine_handle<> waiter;

    void settle() {
        if (settled)
            return;
        settled = true;
        if (const auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

template <typename T>
QCoro::Task<> runToDeadline(std::shared_ptr<DeadlineState<T>> state, QCoro::Task<T> task) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (!state->settled)
                state->value = true;
        } else {
            T value = co_await std::move(task);
            if (!state->settled)
                state->value = std::move(value);
        }
    } catch (...) {
        if (!state->settled)
            state->failure = std::current_exception();
    }
    state->settle();
}

} // namespace detail

// Awaits `task` for at most `limit`: its value, its exception rethrown, or nothing after the
// limit (the task then runs on, and what it ends with is dropped).
template <typename T>
QCoro::Task<WithinLimit<T>> awaitWithin(QCoro::Task<T> task, std::chrono::milliseconds limit) {
    auto state = std::make_shared<detail::DeadlineState<T>>();
    detail::runToDeadline(state, std::move(task));
    if (!state->settled)
        QTimer::singleShot(limit, [state] { state->settle(); });

    struct Settled {
        detail::DeadlineState<T>* state;
        bool await_ready() const noexcept { return state->settled; }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiter = waiter; }
        void await_resume() const noexcept {}
    };
    co_await Settled{state.get()};
    if (state->failure)
        std::rethrow_exception(state->failure);
    co_return std::move(state->value);
}

} // namespace zelk
