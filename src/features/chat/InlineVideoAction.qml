import QtQuick
import QtQuick.Controls
import Zelk

// One round icon button of the video-note panel, its label as the tooltip.
Rectangle {
    id: action

    property string iconName
    property string label

    signal clicked

    implicitWidth: 38
    implicitHeight: 38
    radius: width / 2
    color: Theme.colors.surfaceMuted
    border.color: Theme.colors.border
    border.width: 1
    opacity: enabled ? 1 : 0.45

    LineIcon {
        anchors.centerIn: parent
        width: 20
        height: 20
        name: action.iconName
        color: Theme.colors.textPrimary
    }

    ToolTip.text: label
    ToolTip.delay: 600
    ToolTip.visible: hover.hovered

    HoverHandler {
        id: hover
    }
    TapHandler {
        enabled: action.enabled
        onTapped: action.clicked()
    }
}
