#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace zelk {

// One asynchronous operation that many callers share while it runs: the first `run` starts it,
// every `run` while it is still running awaits the same outcome (value or exception), and the
// first `run` after it has finished starts it afresh.
template <typename T = void> class SharedTask {
public:
    using Start = std::function<QCoro::Task<T>()>;

    bool isRunning() const { return m_current && !m_current->done; }

    QCoro::Task<T> run(Start start) {
        if (!isRunning()) {
            m_current = std::make_shared<Outcome>();
            drive(m_current, start());
        }
        const std::shared_ptr<Outcome> outcome = m_current;
        Completion completion{outcome.get()};
        co_await completion;
        if (outcome->failure)
            std::rethrow_exception(outcome->failure);
        // A copy for each caller: QCoro moves from a co_returned non-const lvalue.
        if constexpr (!std::is_void_v<T>)
            co_return T(*outcome->value);
    }

private:
    struct Outcome {
        bool done = false;
        std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;
        std::exception_ptr failure;
        std::vector<std::coroutine_handle<>> waiters;
    };

    // Holds a plain pointer: the caller's `outcome` keeps it alive.
    struct Completion {
        Outcome* outcome;
        bool await_ready() const noexcept { return outcome->done; }
        void await_suspend(std::coroutine_handle<> waiter) { outcome->waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    // Owns nothing of the SharedTask, so the operation may outlive it safely.
    static QCoro::Task<> drive(std::shared_ptr<Outcome> outcome, QCoro::Task<T> task) {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(task);
            else
                outcome->value = co_await std::move(task);
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        outcome->done = true;
        const auto waiters = std::exchange(outcome->waiters, {});
        for (const auto waiter : waiters)
            waiter.resume();
    }

    std::shared_ptr<Outcome> m_current;
};

} // namespace zelk
