import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// A secondary action: outlined, accent text, full width.
Button {
    id: button

    Layout.fillWidth: true
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: Font.ExtraBold

    contentItem: Text {
        text: button.text
        font: button.font
        color: Theme.accentText
        opacity: button.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 20
        color: button.down ? Theme.colors.surfaceMuted : "transparent"
        border.width: 1
        border.color: Theme.colors.border
    }
}
