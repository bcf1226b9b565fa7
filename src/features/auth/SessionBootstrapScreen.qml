import QtQuick
import QtQuick.Controls
import Zelk

// The start location: waits for the stored session and replaces itself with the inbox or
// the sign-in form.
Item {
    SessionBootstrapController {}

    Column {
        anchors.centerIn: parent
        spacing: 18

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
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
