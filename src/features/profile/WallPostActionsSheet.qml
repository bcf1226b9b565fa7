import QtQuick
import QtQuick.Controls
import Zelk

// A post's actions: one row of six reactions, the viewer's own highlighted. A choice closes
// the sheet and toggles that reaction; dismissing does nothing.
ZelkBottomSheet {
    id: sheet

    required property ProfileWall wall
    property string messageId
    property var post: null
    property string pendingEmoji

    function openFor(id) {
        const found = wall.post(id)
        if (!found || found.isDeleted || found.isPending)
            return
        messageId = id
        post = found
        open()
    }

    onOpened: pendingEmoji = ""
    onClosed: {
        const emoji = pendingEmoji
        pendingEmoji = ""
        if (emoji.length > 0)
            wall.toggleWallReaction(messageId, emoji)
    }

    contentItem: Row {
        spacing: 8
        leftPadding: 16
        bottomPadding: 24
        topPadding: 8

        Repeater {
            model: ["👍", "❤️", "😂", "🔥", "😮", "😢"]

            ToolButton {
                id: reactButton
                required property string modelData
                required property int index
                objectName: "wallReact_" + index
                width: 52
                height: 52
                text: modelData
                font.family: Theme.fontFamily
                font.pixelSize: 26
                focusPolicy: Qt.NoFocus
                onClicked: {
                    sheet.pendingEmoji = modelData
                    sheet.close()
                }
                background: Rectangle {
                    radius: 26
                    color: sheet.post && WallText.reactedWith(sheet.post, reactButton.modelData)
                           ? Qt.rgba(0.94, 0.39, 0.24, 0.2) : "transparent"
                }
            }
        }
    }
}
