import QtQuick
import QtQuick.Controls
import Zelk

// One contact that can join the new group: avatar, name, login and whether it is chosen.
Rectangle {
    id: row

    required property string userId
    required property string title
    required property string handle
    required property string avatarUrl
    required property color avatarColor
    required property string initials
    required property bool selected
    required property var colors

    signal toggled(string userId)

    implicitHeight: 64
    radius: 18
    color: selected ? "#F8E6D8" : colors.surface
    border.width: 1
    border.color: colors.border

    ChatAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        imageUrl: row.avatarUrl
        kind: "direct"
        initials: row.initials
        seedColor: row.avatarColor
    }

    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: mark.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Label {
            width: parent.width
            text: row.title
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: row.colors.textPrimary
        }
        Label {
            width: parent.width
            text: row.handle
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: row.colors.textSecondary
        }
    }

    Rectangle {
        id: mark
        objectName: "selectionMark"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        radius: 12
        color: row.selected ? "#DE8644" : "transparent"
        border.width: row.selected ? 0 : 2
        border.color: "#B5A596"

        DeliveryCheckIcon {
            anchors.centerIn: parent
            visible: row.selected
            size: 14
            color: "white"
        }
    }

    TapHandler {
        onTapped: row.toggled(row.userId)
    }
}
