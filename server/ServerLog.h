/*
 * Declares the category that server sources hand to qCInfo().
 */
#pragma once

#include <QLoggingCategory>

namespace zelk::server {
Q_DECLARE_LOGGING_CATEGORY(lcServer)
}
