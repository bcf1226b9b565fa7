import QtQuick
import QtQuick.Controls
import Zelk

// One topic of the topics bar.
AbstractButton {
    id: chip

    property string topicId
    property string label
    property bool selected

    implicitHeight: 34
    implicitWidth: text.implicitWidth + 28
    focusPolicy: Qt.NoFocus
    Accessible.name: chip.label
    Accessible.checked: chip.selected

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? Theme.colors.accent : Theme.colors.chipBackground
        border.width: chip.selected ? 0 : 1
        border.color: Theme.colors.border
    }

    contentItem: Text {
        id: text
        text: chip.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: chip.selected ? Font.Bold : Font.Medium
        color: chip.selected ? "#ffffff" : Theme.colors.textPrimary
    }
}
