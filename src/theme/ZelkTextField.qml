import QtQuick
import QtQuick.Controls
import Zelk

// The app's filled input: outlined, with a label that floats above the text once the field
// has focus or content.
TextField {
    id: field

    property string label

    Accessible.name: label.length > 0 ? label : placeholderText
    readonly property bool labelFloats: activeFocus || text.length > 0 || preeditText.length > 0

    leftPadding: 18
    rightPadding: 18
    topPadding: label.length > 0 ? 26 : 16
    bottomPadding: label.length > 0 ? 8 : 16
    font: Theme.bodyLarge
    color: Theme.colors.textPrimary
    placeholderTextColor: label.length > 0 && !labelFloats ? "transparent" : Theme.colors.textSecondary
    selectionColor: Theme.colors.accent
    selectedTextColor: "#ffffff"

    background: Rectangle {
        implicitWidth: 240
        implicitHeight: 56
        radius: 16
        color: Theme.colors.inputFill
        border.width: field.activeFocus ? 1.2 : 1
        border.color: field.activeFocus ? Theme.colors.accent : Theme.inputBorder

        Text {
            visible: field.label.length > 0
            x: field.leftPadding
            y: field.labelFloats ? 7 : (parent.height - height) / 2
            text: field.label
            font.family: Theme.fontFamily
            font.pixelSize: field.labelFloats ? 12 : 16
            color: field.labelFloats && field.activeFocus ? Theme.accentText : Theme.colors.textSecondary

            Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        }
    }
}
