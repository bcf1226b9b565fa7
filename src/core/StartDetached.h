#pragma once

#include "zelkcore.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <utility>

// GCC 12 and coroutines: a temporary inside a `co_await` expression may be destroyed twice
// or too early (a task returned by a call with temporary arguments, an awaiter built on the
// spot). So every coroutine in this code starts the task into a named local and awaits that:
//     auto request = api.send(QString(text));
//     const auto answer = co_await std::move(request);

namespace zelk {

ZELKCORE_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcTasks)

    namespace detail {
    template <typename T> QCoro::Task<> awaitAndLog(QCoro::Task<T> task, QString operation) {
        try {
            co_await std::move(task);
        } catch (const std::exception& failure) {
            qCWarning(lcTasks) << operation << "failed:" << failure.what();
        } catch (...) {
            qCWarning(lcTasks) << operation << "failed with an unknown exception";
        }
    }
} // namespace detail

// Lets a started task run on without anyone awaiting it. A failure that escapes it is logged
// under `operation` instead of being lost silently.
template <typename T> void startDetached(QCoro::Task<T>&& task, const QString& operation) {
    detail::awaitAndLog(std::move(task), operation);
}

} // namespace zelk
