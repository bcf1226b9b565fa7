import QtQuick
import Zelk

// The round cross in the corner of a sheet.
CircleIconButton {
    required property var colors

    implicitWidth: 40
    implicitHeight: 40
    iconSize: 20
    iconName: "close"
    color: colors.surfaceMuted
    iconColor: colors.textSecondary
}
