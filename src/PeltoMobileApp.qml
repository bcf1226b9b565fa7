import QtQuick
import QtQuick.Controls
import Zelk

// The root of the app: the window, the current theme and the router's pages inside the three
// app-wide bridges (shared items outermost, then the badge, then the inbox synchroniser).
ApplicationWindow {
    id: app

    title: "ZELK Messenger"
    minimumWidth: 360
    minimumHeight: 560
    // The start-up entry gives the window its remembered or screen-fitted geometry, then shows it.
    visible: false
    color: Theme.colors.pageBackground
    font: Theme.bodyMedium

    palette.window: Theme.colors.pageBackground
    palette.windowText: Theme.colors.textPrimary
    palette.base: Theme.colors.inputFill
    palette.alternateBase: Theme.colors.surfaceMuted
    palette.text: Theme.colors.textPrimary
    palette.placeholderText: Theme.colors.textSecondary
    palette.button: Theme.colors.accent
    palette.buttonText: "#ffffff"
    palette.brightText: "#ffffff"
    palette.highlight: Theme.colors.accent
    palette.highlightedText: "#ffffff"
    palette.link: Theme.accentText
    palette.toolTipBase: Theme.colors.surface
    palette.toolTipText: Theme.colors.textPrimary
    palette.light: Theme.colors.surface
    palette.midlight: Theme.colors.surfaceMuted
    palette.mid: Theme.colors.border
    palette.dark: Theme.colors.textSecondary
    palette.shadow: Theme.colors.bubbleShadow

    SharedIntentBridge {
        anchors.fill: parent

        AppBadgeBridge {
            anchors.fill: parent

            InboxSyncBridge {
                anchors.fill: parent

                RouterView {
                    id: routerView
                    objectName: "routerView"
                    anchors.fill: parent
                    router: AppContext.appRouter
                }
                DesktopKeyboard {
                    view: routerView
                }
            }
        }
    }
}
