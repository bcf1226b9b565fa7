#pragma once

#include <QtGlobal>

#if defined(ZELKCORE_LIBRARY)
#define ZELKCORE_EXPORT Q_DECL_EXPORT
#else
#define ZELKCORE_EXPORT Q_DECL_IMPORT
#endif

#include <memory>

class QQmlApplicationEngine;

namespace zelk {

class AppContext;
class ShareService;

// The library's start-up entry: builds the composition root on the system's platform layers
// (credential store, settings file, clipboard, browser, the lifecycle of the app's window, the
// registered platform channels, and the host's `shareService` when it has one) for the life of
// the application, then starts it as below. Returns false when the root object failed to load.
ZELKCORE_EXPORT bool start(QQmlApplicationEngine& engine,
                           std::unique_ptr<ShareService> shareService);

// Starts the app on a given composition root, which must outlive the engine: registers the
// background push handler, makes `context` the one QML AppContext, sets up fonts and controls
// style, loads the root object PeltoMobileApp into the engine and shows its window where it
// was left (kept in the context's preferences), fitted to the screen.
ZELKCORE_EXPORT bool start(QQmlApplicationEngine& engine, AppContext& context);

} // namespace zelk
