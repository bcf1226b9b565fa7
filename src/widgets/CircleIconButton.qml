import QtQuick
import Zelk

// A round header button holding one line icon.
Rectangle {
    id: button

    property string iconName
    property color iconColor: "white"
    property int iconSize: 22
    signal clicked

    implicitWidth: 44
    implicitHeight: 44
    radius: width / 2
    opacity: enabled ? 1 : 0.6
    Accessible.role: Accessible.Button
    Accessible.onPressAction: clicked()

    LineIcon {
        anchors.centerIn: parent
        width: button.iconSize
        height: button.iconSize
        name: button.iconName
        color: button.iconColor
    }

    TapHandler {
        onTapped: button.clicked()
    }
}
