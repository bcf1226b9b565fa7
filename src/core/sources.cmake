# Files of src/core, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    core/StartDetached.h core/StartDetached.cpp
    core/StartupTrace.h core/StartupTrace.cpp
    core/StartupMarks.h core/StartupMarks.cpp
    core/SharedTask.h
    core/TaskDeadline.h
    core/PendingOperation.h core/PendingOperation.cpp
    core/Session.h core/Session.cpp
    core/SessionRepository.h core/SessionRepository.cpp
    core/SessionController.h core/SessionController.cpp
    core/RoutePage.h
    core/AppRoutes.h core/AppRoutes.cpp
    core/AppRouter.h core/AppRouter.cpp
    core/OpenRoom.h core/OpenRoom.cpp
    core/ServerConfig.h core/ServerConfig.cpp
    core/AppContext.h core/AppContext.cpp
    core/ScreenPreloader.h core/ScreenPreloader.cpp
    core/StartupMemory.h core/StartupMemory.cpp
)
list(APPEND ZELK_QML_FILES
    core/RouterView.qml
    core/RouterFrame.qml
    core/DesktopKeyboard.qml
    core/ShortcutsSheet.qml
    core/PlaceholderScreen.qml
    core/NavigationErrorPage.qml
)
