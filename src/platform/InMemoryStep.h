#pragma once

#include "zelkcore.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace zelk {

// How one step of an in-memory device ends: it succeeds or fails with `failure`, at once or
// after `delay`.
struct InMemoryStep {
    std::optional<QString> failure;
    std::chrono::milliseconds delay{0};

    // Throws MediaCaptureFailure with `failure` once the delay has passed.
    ZELKCORE_EXPORT QCoro::Task<> perform() const;
};

} // namespace zelk
