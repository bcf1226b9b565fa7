#pragma once

#include "zelkcore.h"

#include <QString>

#include <stdexcept>

namespace zelk {

// A microphone or camera could not be found, opened or recorded from. The text is a short
// code ("camera_not_available") or the device's own words; screens append it to their line.
class ZELKCORE_EXPORT MediaCaptureFailure : public std::runtime_error {
public:
    explicit MediaCaptureFailure(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace zelk
