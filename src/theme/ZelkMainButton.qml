import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// The main call to action: accent background, white bold text, full width.
Button {
    id: button

    // A screen that keeps its own colours whatever the theme gives its own fill.
    property color fillColor: Theme.colors.accent

    Layout.fillWidth: true
    implicitHeight: Math.max(54, implicitContentHeight + topPadding + bottomPadding)
    font.family: Theme.fontFamily
    font.pixelSize: 16
    font.weight: Font.ExtraBold

    contentItem: Text {
        text: button.text
        font: button.font
        color: "#ffffff"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 20
        color: button.fillColor
        opacity: button.enabled ? (button.down ? 0.85 : 1) : 0.5
    }
}
