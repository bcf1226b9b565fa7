import QtQuick
import QtQuick.Controls
import Zelk

// Stands in for a screen that is not built yet and names the location it was opened for,
// with the way back (the arrow or Escape): to the page below, or to the inbox.
Item {
    id: placeholder

    // Route parameters, accepted so every route can use this page.
    property string roomId
    property string userId

    function leave() {
        if (!AppContext.appRouter.back())
            AppContext.appRouter.go("/chats")
    }

    focus: true
    Keys.onEscapePressed: leave()

    ZelkBackButton {
        objectName: "backButton"
        x: 16
        y: 16
        onTapped: placeholder.leave()
    }

    Label {
        id: locationLabel
        anchors.centerIn: parent
        font: Theme.bodyLarge
        color: Theme.colors.textPrimary
        Component.onCompleted: text = AppContext.appRouter.location
    }
}
