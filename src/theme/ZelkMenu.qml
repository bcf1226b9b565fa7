import QtQuick
import QtQuick.Controls
import Zelk

// A pop-up menu on the theme's surface: rounded corners, a one-pixel border and roomy
// entries in the body font.
Menu {
    id: menu

    topPadding: 6
    bottomPadding: 6

    delegate: MenuItem {
        id: entry

        implicitWidth: 220
        implicitHeight: 44
        leftPadding: 16
        rightPadding: 16

        contentItem: Text {
            text: entry.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.colors.textPrimary
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: entry.highlighted ? Theme.colors.surfaceMuted : "transparent"
        }
    }

    background: Rectangle {
        implicitWidth: 220
        radius: 14
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.border
    }
}
