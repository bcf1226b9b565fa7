#pragma once

#include "zelkcore.h"

#include <QStringList>

class QQuickWindow;

namespace zelk {

class AppRouter;
class InboxController;
class ScreenPreloader;

// The screens opened from the inbox (a profile) are compiled ahead while the inbox is idle:
// once the inbox is shown with its loaded list and that frame is drawn, `preloader` compiles
// `locations` on the engine's loader thread, so that their first opening does not compile
// them on the window's thread. Start-up, which ends with that frame, does none of this work.
ZELKCORE_EXPORT void compileOnceInboxIsDrawn(QQuickWindow& window, AppRouter& router,
                                             InboxController& inbox, ScreenPreloader& preloader,
                                             const QStringList& locations);

} // namespace zelk
