/*
 * Holds the single definition of the logging category that ServerLog.h declares.
 */
#include "ServerLog.h"

namespace zelk::server {
Q_LOGGING_CATEGORY(lcServer, "zelk.server")
}
