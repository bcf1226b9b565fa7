import QtQuick
import QtQuick.Controls
import Zelk

// The group's description while the owner edits it: two to four lines, then it scrolls.
ScrollView {
    id: field

    property alias text: area.text
    readonly property real lineHeight: area.font.pixelSize * 1.35

    height: Math.min(Math.max(area.implicitHeight, 2 * lineHeight + 32), 4 * lineHeight + 32)

    TextArea {
        id: area
        placeholderText: "Описание группы"
        wrapMode: TextEdit.Wrap
        leftPadding: 18
        rightPadding: 18
        topPadding: 16
        bottomPadding: 16
        font: Theme.bodyLarge
        color: Theme.colors.textPrimary
        placeholderTextColor: Theme.colors.textSecondary
        selectionColor: Theme.colors.accent
        selectedTextColor: "#ffffff"

        background: Rectangle {
            radius: 16
            color: Theme.colors.inputFill
            border.width: area.activeFocus ? 1.2 : 1
            border.color: area.activeFocus ? Theme.colors.accent : Theme.inputBorder
        }
    }
}
