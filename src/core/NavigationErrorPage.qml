import QtQuick
import QtQuick.Controls
import Zelk

// Shown for a location that no route matches: the routing error's text, centred.
Item {
    property string message

    Label {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        text: parent.message.length > 0 ? parent.message : "Navigation error"
        font: Theme.bodyLarge
        color: Theme.colors.textPrimary
    }
}
