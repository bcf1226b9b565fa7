import QtQuick
import QtQuick.Controls
import Zelk

// One entry of the inbox's bottom bar: an icon above its label.
Item {
    id: item

    property string iconName
    property string label
    property bool active
    signal clicked

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: clicked()

    readonly property color tint: active ? Theme.colors.accent : Theme.colors.textSecondary

    Column {
        anchors.centerIn: parent
        spacing: 4

        LineIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24
            height: 24
            name: item.iconName
            color: item.tint
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.label
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: item.active ? Font.Bold : Font.DemiBold
            color: item.tint
        }
    }

    TapHandler {
        onTapped: item.clicked()
    }
}
