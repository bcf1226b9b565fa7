import QtQuick
import QtQuick.Controls
import Zelk

// A sheet that rises from the bottom edge with rounded top corners.
Drawer {
    id: sheet

    edge: Qt.BottomEdge
    // Takes the keyboard while open, so that Escape closes it.
    focus: true
    width: parent ? parent.width : implicitWidth
    topPadding: 12
    font: Theme.bodyLarge

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -radius
            radius: 24
            color: Theme.colors.sheetBackground
        }
    }

    Overlay.modal: Rectangle {
        color: "#66000000"
    }
}
