import QtQuick
import QtQuick.Controls
import Zelk

// A plain text action, in the accent colour unless told otherwise.
Button {
    id: button

    property color textColor: Theme.accentText

    flat: true
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: Font.ExtraBold

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.textColor
        opacity: button.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 40
        radius: 20
        color: button.down ? Theme.colors.surfaceMuted : "transparent"
    }
}
