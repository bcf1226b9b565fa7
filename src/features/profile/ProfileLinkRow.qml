import QtQuick
import QtQuick.Controls
import Zelk

// The profile's link on one line between a link icon and a copy icon; a tap copies it.
Rectangle {
    id: row

    property string link

    signal copyRequested

    implicitHeight: 44
    radius: 14
    color: hover.hovered ? Theme.colors.surfaceMuted : Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.border

    ToolTip.text: "Скопировать ссылку"
    ToolTip.visible: hover.hovered
    ToolTip.delay: 500

    LineIcon {
        id: linkIcon
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        name: "link"
        color: Theme.colors.accent
    }
    Text {
        objectName: "profileLinkText"
        anchors.left: linkIcon.right
        anchors.leftMargin: 10
        anchors.right: copyIcon.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.link
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.colors.textPrimary
    }
    LineIcon {
        id: copyIcon
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        name: "copy"
        color: Theme.colors.textSecondary
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: row.copyRequested()
    }
}
