import QtQuick
import Zelk

// One fact under the profile's name: an icon and a short text.
Row {
    id: fact

    property string iconName
    property string text

    spacing: 6

    LineIcon {
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        name: fact.iconName
        color: Theme.colors.textSecondary
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: fact.text
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: Theme.colors.textSecondary
    }
}
