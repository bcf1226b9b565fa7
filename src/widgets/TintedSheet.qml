import QtQuick
import QtQuick.Controls
import Zelk

// A bottom sheet drawn in the colours it is given rather than the theme's,
// as tall as its content up to a share of the window.
ZelkBottomSheet {
    id: sheet

    property color fill
    property color frame
    property real maximumHeightRatio: 1

    height: Math.min(implicitHeight, (parent ? parent.height : 0) * maximumHeightRatio)
    // Opened by the screen only: a drag from the window's edge must not pull it out.
    dragMargin: 0
    leftPadding: 20
    rightPadding: 20
    topPadding: 20
    bottomPadding: 20

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -radius
            radius: 24
            color: sheet.fill
            border.width: 1
            border.color: sheet.frame
        }
    }
}
