import QtQuick
import QtQuick.Controls
import Zelk

// The start location: waits for the stored session and replaces itself with the inbox or
// the sign-in form. Its indicator shows only when the wait lasts: a session found within a
// moment hands over before anything but the page was drawn, so no indicator flashes, no frames
// are spent on it and the next screen appears at once.
Item {
    // Nothing shown yet: the router puts the next page in its place without a transition.
    readonly property bool quiet: !waiting.visible

    SessionBootstrapController {}

    Timer {
        interval: 300
        running: true
        onTriggered: waiting.visible = true
    }

    Column {
        id: waiting
        objectName: "bootstrapWaiting"
        visible: false
        anchors.centerIn: parent
        spacing: 18

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: waiting.visible
            palette.dark: Theme.colors.accent
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Загружаем сессию..."
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.colors.textSecondary
        }
    }
}
