import QtQuick
import QtQuick.Controls
import Zelk

// An input of a sheet that keeps its own colour set whatever the app's theme.
ZelkTextField {
    id: field

    required property var colors

    color: colors.textPrimary
    placeholderTextColor: colors.textSecondary

    background: Rectangle {
        implicitWidth: 240
        implicitHeight: 56
        radius: 16
        color: field.colors.inputFill
        border.width: field.activeFocus ? 1.2 : 1
        border.color: field.activeFocus ? field.colors.accent : field.colors.border
    }
}
