#pragma once

#include "core/Session.h"
#include "core/SessionController.h"
#include "core/async/AsyncLoaderBase.h"
#include "core/async/AsyncValue.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace zelk {

// Computes one value from the current session, exposed as an AsyncValue, and computes it
// again from nothing on every change of the session, and on `reload` while keeping the value
// shown (refreshing). A computation overtaken by a newer one is dropped when it ends, so a slow
// answer for an old session never shows.
template <typename T> class AsyncLoader : public AsyncLoaderBase {
public:
    using State = AsyncValue<T>;
    using Compute = std::function<QCoro::Task<T>(Session)>;

    AsyncLoader(SessionController& session, Compute compute, QObject* parent = nullptr)
        : AsyncLoaderBase(parent)
        , m_session(session)
        , m_compute(std::move(compute)) {
        // Another session's value is never shown as this one's: it starts from nothing.
        connect(&m_session, &SessionController::stateChanged, this,
                [this] { start(State::loading()); });
        start(State::loading());
    }

    State state() const { return m_state; }

    bool isLoading() const override { return m_state.isLoading(); }
    bool isRefreshing() const override { return m_state.isRefreshing(); }
    bool hasError() const override { return m_state.hasError(); }
    QString errorText() const override { return m_state.errorText(); }
    QVariant valueVariant() const override {
        if (!m_state.hasData())
            return {};
        if constexpr (IsOptional<T>::value)
            return m_state.data() ? QVariant::fromValue(*m_state.data()) : QVariant();
        else
            return QVariant::fromValue(m_state.data());
    }

    void reload() override { start(m_state.reloading()); }

private:
    template <typename V> struct IsOptional : std::false_type {};
    template <typename V> struct IsOptional<std::optional<V>> : std::true_type {};

    void start(State interim) {
        const quint64 generation = ++m_generation;
        setState(std::move(interim));
        compute(QPointer(this), generation, m_session.state());
    }

    static QCoro::Task<> compute(QPointer<AsyncLoader> self, quint64 generation, Session session) {
        std::optional<State> next;
        try {
            auto computing = self->m_compute(session);
            T value = co_await std::move(computing);
            next = State::fromData(std::move(value));
        } catch (...) {
            next = State::fromError(std::current_exception());
        }
        if (self && self->m_generation == generation)
            self->setState(std::move(*next));
    }

    void setState(State next) {
        m_state = std::move(next);
        emit stateChanged();
    }

    SessionController& m_session;
    Compute m_compute;
    State m_state = State::loading();
    quint64 m_generation = 0;
};

} // namespace zelk
