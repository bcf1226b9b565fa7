import QtQuick
import Zelk

// A quoted attachment named in one line: an icon and "Фото", the file's name or "Файл".
Row {
    id: label

    property string iconName
    property string text

    spacing: 6

    LineIcon {
        anchors.verticalCenter: parent.verticalCenter
        width: 15
        height: 15
        name: label.iconName
        color: Theme.dark ? Qt.alpha(Theme.colors.textSecondary, 0.92) : "#8E8174"
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, label.width - 21)
        text: label.text
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Theme.dark ? Qt.alpha(Theme.colors.textPrimary, 0.8) : "#8E8174"
    }
}
