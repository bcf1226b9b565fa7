/*
 * Defines the logging category that failures of detached tasks are reported under.
 */
#include "core/StartDetached.h"

namespace zelk {

Q_LOGGING_CATEGORY(lcTasks, "zelk.tasks")

} // namespace zelk
