#pragma once

#include <QString>

#include <exception>
#include <utility>
#include <variant>

namespace zelk {

// A value computed asynchronously, in one of four states: loading (nothing yet), data,
// refreshing (the last data, kept while it is computed again) or error.
template <typename T> class AsyncValue {
public:
    static AsyncValue loading() { return AsyncValue(Loading{}); }
    static AsyncValue fromData(T value) { return AsyncValue(std::move(value)); }
    static AsyncValue fromError(std::exception_ptr failure) {
        return AsyncValue(Failure{failure, textOf(failure)});
    }

    // The state while this value is computed again: its data kept and marked as refreshing,
    // or loading when it holds none.
    AsyncValue reloading() const {
        if (!hasData())
            return loading();
        AsyncValue next = *this;
        next.m_refreshing = true;
        return next;
    }

    bool isLoading() const { return std::holds_alternative<Loading>(m_value); }
    // Also true while refreshing: the data is still there to show.
    bool hasData() const { return std::holds_alternative<T>(m_value); }
    bool isRefreshing() const { return m_refreshing; }
    bool hasError() const { return std::holds_alternative<Failure>(m_value); }

    // Only with data.
    const T& data() const { return std::get<T>(m_value); }
    // The failure in the error state, else null.
    std::exception_ptr error() const {
        return hasError() ? std::get<Failure>(m_value).exception : nullptr;
    }
    // The failure's text form (what every failure type of the app returns from what()).
    QString errorText() const { return hasError() ? std::get<Failure>(m_value).text : QString(); }

private:
    struct Loading {};
    struct Failure {
        std::exception_ptr exception;
        QString text;
    };

    explicit AsyncValue(std::variant<Loading, T, Failure> value)
        : m_value(std::move(value)) {}

    static QString textOf(std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& caught) {
            return QString::fromUtf8(caught.what());
        } catch (...) {
            return QStringLiteral("unknown error");
        }
    }

    std::variant<Loading, T, Failure> m_value;
    bool m_refreshing = false;
};

} // namespace zelk
