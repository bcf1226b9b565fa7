import QtQuick
import QtQuick.Controls
import Zelk

// One conversation the forward picker offers: picture, name, and what kind of chat it is.
ItemDelegate {
    id: row

    required property string roomId
    required property string kind
    required property string label
    required property string avatarUrl
    required property string initials
    // The conversation the message is forwarded from.
    property string currentRoomId

    readonly property string name: label.trim().length > 0 ? label.trim() : roomId

    height: 64
    leftPadding: 4
    rightPadding: 4

    background: Rectangle {
        radius: 16
        color: row.down || row.hovered ? Theme.colors.surfaceMuted : "transparent"
    }

    contentItem: Item {
        ChatAvatar {
            id: avatar
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            imageUrl: row.avatarUrl
            kind: row.kind
            initials: row.initials
            seedColor: Theme.colors.accent
        }

        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Label {
                width: parent.width
                text: row.name
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.colors.textPrimary
            }
            Label {
                width: parent.width
                text: row.roomId === row.currentRoomId ? "Текущий чат"
                                                       : row.kind === "group" ? "Группа" : "Личный чат"
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.textSecondary
            }
        }
    }
}
