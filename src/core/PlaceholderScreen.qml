import QtQuick
import QtQuick.Controls
import Zelk

// Stands in for a screen that is not built yet and names the location it was opened for.
Item {
    // Route parameters, accepted so every route can use this page.
    property string roomId
    property string userId

    Label {
        id: locationLabel
        anchors.centerIn: parent
        font: Theme.bodyLarge
        color: Theme.colors.textPrimary
        Component.onCompleted: text = AppContext.appRouter.location
    }
}
