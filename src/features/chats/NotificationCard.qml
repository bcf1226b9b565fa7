import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Zelk

// One notification: the author's avatar, name with a dot while unread, what happened, when,
// and a chevron to the author's profile.
Rectangle {
    id: card

    required property int index
    required property string name
    required property bool unread
    required property string preview
    required property string time
    required property string avatarUrl
    required property color avatarColor
    required property string initials
    required property var colors

    signal tapped(int index)

    implicitHeight: Math.max(avatar.height, texts.implicitHeight) + 28
    radius: 24
    color: colors.surface
    border.width: 1
    border.color: unread ? Qt.rgba(colors.accent.r, colors.accent.g, colors.accent.b, 0.72)
                         : colors.border

    ChatAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        imageUrl: card.avatarUrl
        kind: "direct"
        initials: card.initials
        seedColor: card.avatarColor
    }

    Column {
        id: texts
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Row {
            width: parent.width
            spacing: 6

            Label {
                id: nameLabel
                width: Math.min(implicitWidth, parent.width - (card.unread ? 14 : 0))
                text: card.name
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                color: card.colors.textPrimary
            }
            Rectangle {
                objectName: "unreadDot"
                anchors.verticalCenter: nameLabel.verticalCenter
                visible: card.unread
                width: 8
                height: 8
                radius: 4
                color: card.colors.accent
            }
        }
        Label {
            width: parent.width
            text: card.preview
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: card.colors.textPrimary
        }
        Label {
            text: card.time
            visible: text.length > 0
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: card.colors.textSecondary
        }
    }

    Shape {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 14

        ShapePath {
            strokeColor: card.colors.textSecondary
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: 1
            startY: 1
            PathLine { x: 7; y: 7 }
            PathLine { x: 1; y: 13 }
        }
    }

    TapHandler {
        onTapped: card.tapped(card.index)
    }
}
