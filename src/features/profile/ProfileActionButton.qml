import QtQuick
import Zelk

// One of the header's two action buttons: filled with the accent gradient, or outlined.
Rectangle {
    id: button

    property bool filled
    property string text
    property string iconName
    readonly property color contentColor: filled ? "#FFFFFF" : Theme.accentText

    signal clicked

    implicitHeight: 50
    radius: 18
    opacity: enabled ? 1 : 0.5
    color: filled ? Theme.colors.accent : "transparent"
    border.width: filled ? 0 : 1.5
    border.color: Theme.colors.accent
    gradient: filled ? accentGradient : null
    Accessible.role: Accessible.Button
    Accessible.name: text

    Gradient {
        id: accentGradient
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#F0643C" }
        GradientStop { position: 1; color: "#FF9A4D" }
    }

    Row {
        anchors.centerIn: parent
        spacing: 8

        LineIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: button.iconName
            color: button.contentColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.ExtraBold
            color: button.contentColor
        }
    }

    TapHandler {
        onTapped: button.clicked()
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
