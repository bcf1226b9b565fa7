import QtQuick
import Zelk

// The count of unread messages of a row, "9+" from ten on.
Rectangle {
    property string text

    width: 26
    height: 26
    radius: 13
    color: "#D97240"

    Text {
        anchors.centerIn: parent
        text: parent.text
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Black
    }
}
