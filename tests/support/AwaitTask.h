#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace zelk::test {

// What a task ended with: its value, or the exception it threw. `finished` stays false when
// it did not end within the time allowed.
template <typename T> struct Outcome {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    bool finished = false;
    std::optional<Value> value;
    std::exception_ptr error;

    // The thrown exception as E, or nothing when the task threw something else or nothing.
    template <typename E> std::optional<E> failure() const {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }

    // What went wrong as text: the exception's message, or "" when the task returned.
    QString failureText() const {
        if (!finished)
            return QStringLiteral("the task did not finish in time");
        if (!error)
            return {};
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("unknown exception");
        }
    }
};

namespace detail {

template <typename T> struct AwaitState {
    Outcome<T> outcome;
    QEventLoop* loop = nullptr;
};

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<AwaitState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->outcome.value.emplace();
        } else {
            state->outcome.value = co_await std::move(task);
        }
    } catch (...) {
        state->outcome.error = std::current_exception();
    }
    state->outcome.finished = true;
    if (state->loop)
        state->loop->quit();
}

} // namespace detail

// Runs the event loop until the task ends, at most `limit`, so a hang fails the test instead
// of blocking it.
template <typename T>
Outcome<T> await(QCoro::Task<T> task,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
    auto state = std::make_shared<detail::AwaitState<T>>();
    detail::settle(std::move(task), state);
    if (!state->outcome.finished) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
        state->loop = nullptr;
    }
    return state->outcome;
}

// The task's value; its exception is rethrown, and a task that never ends aborts the test
// program rather than leaving the test waiting.
template <typename T>
T awaitValue(QCoro::Task<T> task,
             std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
    Outcome<T> outcome = await(std::move(task), limit);
    if (!outcome.finished)
        qFatal("awaited task did not finish within %lld ms", static_cast<long long>(limit.count()));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

} // namespace zelk::test
