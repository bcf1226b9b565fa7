#pragma once

#include <QtGlobal>

#if defined(ZELKCORE_LIBRARY)
#define ZELKCORE_EXPORT Q_DECL_EXPORT
#else
#define ZELKCORE_EXPORT Q_DECL_IMPORT
#endif

class QQmlApplicationEngine;

namespace zelk {

// The library's start-up entry: prepares the engine and loads the root object
// PeltoMobileApp into it. Returns false when the root object could not be created.
ZELKCORE_EXPORT bool start(QQmlApplicationEngine& engine);

} // namespace zelk
