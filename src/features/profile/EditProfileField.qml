import QtQuick
import QtQuick.Controls
import Zelk

// One input of the profile editor: an icon, the label in capitals (with an optional counter
// at its right) and the input with its hint; several lines when `minimumLines` is above one.
Column {
    id: field

    property string iconName
    property string label
    property string hint
    property string counter
    property alias text: input.text
    property int minimumLines: 1
    property int maximumLines: 1
    property int inputMethodHints: Qt.ImhNone
    readonly property real lineHeight: 22

    spacing: 6

    Item {
        width: field.width
        height: 20

        Row {
            spacing: 8
            LineIcon {
                width: 16
                height: 16
                name: field.iconName
                color: Theme.colors.accent
            }
            Text {
                text: field.label.toUpperCase()
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.6
                color: Theme.colors.textSecondary
            }
        }
        Text {
            objectName: "fieldCounter"
            anchors.right: parent.right
            visible: field.counter.length > 0
            text: field.counter
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.textSecondary
        }
    }

    TextArea {
        id: input
        objectName: "fieldInput"
        width: field.width
        height: Math.max(field.minimumLines, Math.min(field.maximumLines, lineCount))
                * field.lineHeight + topPadding + bottomPadding
        placeholderText: field.hint
        wrapMode: field.maximumLines > 1 ? TextEdit.Wrap : TextEdit.NoWrap
        inputMethodHints: field.inputMethodHints
        font.family: Theme.fontFamily
        font.pixelSize: 16
        color: Theme.colors.textPrimary
        placeholderTextColor: Theme.colors.textSecondary
        selectionColor: Theme.colors.accent
        selectedTextColor: "#FFFFFF"
        topPadding: 12
        bottomPadding: 12
        leftPadding: 14
        rightPadding: 14
        Keys.onReturnPressed: event => event.accepted = field.maximumLines === 1
        background: Rectangle {
            radius: 14
            color: Theme.colors.inputFill
            border.width: input.activeFocus ? 1.2 : 1
            border.color: input.activeFocus ? Theme.colors.accent : Theme.inputBorder
        }
    }
}
