import QtQuick
import QtQuick.Controls
import Zelk

// What stands above the wall's posts: the composer when the viewer may post, the wall's
// error line, the title with the number of entries, and while loading a spinner or, for an
// empty wall, its card.
Column {
    id: header

    required property ProfileController profile
    readonly property ProfileWall wall: profile.wall
    readonly property real sideMargin: width < 370 ? 16 : 24

    spacing: 14
    topPadding: 16

    WallComposerCard {
        objectName: "wallComposer"
        x: header.sideMargin
        width: header.width - 2 * header.sideMargin
        visible: header.profile.canPost
        profile: header.profile
    }

    Text {
        objectName: "wallError"
        x: header.sideMargin
        width: header.width - 2 * header.sideMargin
        visible: header.wall.wallError.length > 0
        text: header.wall.wallError
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: Theme.colors.danger
    }

    Item {
        x: header.sideMargin
        width: header.width - 2 * header.sideMargin
        height: 32

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Стена"
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Black
            color: Theme.colors.textPrimary
        }
        Text {
            objectName: "wallCount"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: header.wall.posts.count + " записей"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.colors.textSecondary
        }
    }

    Item {
        width: header.width
        height: 220
        visible: header.wall.wallLoading

        BusyIndicator {
            objectName: "wallLoading"
            anchors.centerIn: parent
            running: parent.visible
            palette.dark: Theme.colors.accent
        }
    }

    ZelkCard {
        objectName: "emptyWallCard"
        x: header.sideMargin
        width: header.width - 2 * header.sideMargin
        height: emptyText.implicitHeight + 48
        visible: !header.wall.wallLoading && header.wall.posts.count === 0

        Text {
            id: emptyText
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            text: "На стене пока тихо. Первая запись может появиться прямо здесь."
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Theme.colors.textSecondary
        }
    }
}
