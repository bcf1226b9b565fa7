import QtQuick
import QtQuick.Controls
import Zelk

// A flat round button holding one line icon, with its tooltip on hover.
ToolButton {
    id: button

    property string iconName
    property color iconColor: Theme.colors.textPrimary
    property int iconSize: 22
    property string tooltip

    implicitWidth: 44
    implicitHeight: 44
    opacity: enabled ? 1 : 0.5
    focusPolicy: Qt.NoFocus
    Accessible.name: tooltip

    ToolTip.text: tooltip
    ToolTip.visible: tooltip.length > 0 && hovered
    ToolTip.delay: 500

    background: Rectangle {
        radius: width / 2
        color: button.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.18) : "transparent"
    }

    contentItem: Item {
        LineIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            name: button.iconName
            color: button.iconColor
        }
    }
}
