import QtQuick
import QtQuick.Controls
import Zelk

// One inbox row: avatar, name, preview, time and the unread count or delivery mark.
Rectangle {
    id: tile

    required property string roomId
    required property string kind
    required property string title
    required property string preview
    required property string time
    required property string unreadText
    required property string mark
    required property bool tickDouble
    required property bool tickAccent
    required property string avatarUrl
    required property color avatarColor
    required property string initials
    required property bool highlighted
    // The conversation open beside the inbox in a wide window.
    property bool selected: false
    // The row the arrow keys are on.
    property bool keyboardCurrent: false

    signal tapped(string roomId)

    height: 82
    Accessible.role: Accessible.ListItem
    Accessible.name: unreadText.length > 0 ? title + ", непрочитанных: " + unreadText : title
    Accessible.description: preview
    Accessible.selected: selected
    Accessible.onPressAction: tapped(roomId)
    color: highlighted ? Theme.colors.highlightedTile
                       : selected ? Theme.colors.surfaceMuted : Theme.colors.pageBackground

    Behavior on color {
        id: colorFade
        ColorAnimation { duration: 700; easing.type: Easing.OutCubic }
    }
    // A row reused for another contact takes that contact's colour at once; only a change of
    // the same row fades.
    ListView.onPooled: colorFade.enabled = false
    ListView.onReused: colorFade.enabled = true

    Rectangle {
        visible: tile.selected
        width: 3
        height: parent.height
        color: Theme.colors.accent
    }

    ChatAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        imageUrl: tile.avatarUrl
        kind: tile.kind
        initials: tile.initials
        seedColor: tile.avatarColor
    }

    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Label {
            width: parent.width
            text: tile.title
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: Theme.colors.textPrimary
        }
        Label {
            width: parent.width
            text: tile.preview
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Theme.colors.textSecondary
        }
    }

    Column {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        spacing: 6

        Label {
            anchors.right: parent.right
            text: tile.time
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.colors.textSecondary
        }
        Item {
            anchors.right: parent.right
            width: 26
            height: 26

            UnreadBadge {
                anchors.right: parent.right
                visible: tile.mark === "unread"
                text: tile.unreadText
            }
            LastMessageStatusIcon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.mark === "tick"
                isDouble: tile.tickDouble
                read: tile.tickAccent
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: tile.keyboardCurrent
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.accent
    }

    TapHandler {
        onTapped: tile.tapped(tile.roomId)
    }
}
