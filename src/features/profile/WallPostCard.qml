import QtQuick
import QtQuick.Controls
import Zelk

// One post of the wall, drawn as written by the wall's owner: the owner's avatar and name with
// the post's age, the body (formatted text alone, or the message bubble for anything else),
// and the reaction bar. A long press or a right click opens the post's actions.
Item {
    id: card

    required property ProfileController profile
    required property var message
    required property string messageId
    required property string senderId
    required property string sentAt
    required property bool isPending
    required property bool isDeleted

    readonly property real sideMargin: width < 370 ? 16 : 24
    readonly property bool plain: WallText.isPlainPost(message)
    readonly property bool reactable: !isDeleted && !isPending
    // The bubble is made for the first post that needs one and kept, hidden and still drawing
    // the last such post, while the card is reused for plain posts: a wall of mixed posts
    // scrolls without building bubbles and their pictures again and again.
    property var bubblePost: null

    function takeBubblePost() {
        if (!WallText.isPlainPost(message))
            bubblePost = WallText.bubbleMessage(message)
    }

    onMessageChanged: takeBubblePost()
    Component.onCompleted: takeBubblePost()

    signal actionsRequested(string messageId)

    implicitHeight: frame.height

    ZelkCard {
        id: frame
        objectName: "wallPostCard"
        x: card.sideMargin
        width: card.width - 2 * card.sideMargin
        height: column.implicitHeight + 32
        radius: 22

        Column {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            Item {
                width: parent.width
                height: 48

                ChatAvatar {
                    id: avatar
                    width: 48
                    height: 48
                    imageUrl: card.profile.avatarUrl
                    initials: card.profile.initials
                    seedColor: "#F27A3A"
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: trash.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        width: parent.width
                        text: card.profile.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.ExtraBold
                        color: Theme.colors.textPrimary
                    }
                    Text {
                        objectName: "wallPostAge"
                        text: WallText.relativeTime(card.sentAt)
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.colors.textSecondary
                    }
                }
                // A mark of the viewer's own posts; it has no action.
                LineIcon {
                    id: trash
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? 20 : 0
                    height: 20
                    visible: card.senderId === AppContext.sessionProvider.state.userId
                    name: "trash"
                    color: Theme.colors.textSecondary
                }
            }

            WallPlainTextPost {
                objectName: "wallPlainText"
                visible: card.plain
                width: parent.width
                text: card.plain ? card.message.ciphertext.trim() : ""
                time: WallText.postTime(card.sentAt)
            }

            Loader {
                objectName: "wallPostBubble"
                active: card.bubblePost !== null
                visible: !card.plain
                width: parent.width
                sourceComponent: MessageBubble {
                    message: card.bubblePost
                    own: false
                    maximumWidth: column.width
                    attachmentsDelegate: MessageAttachmentContent {}
                    onActionRequested: card.actionsRequested(card.messageId)
                }
            }

            WallPostReactionBar {
                objectName: "wallReactionBar"
                visible: card.reactable
                width: parent.width
                message: card.message
                onHeartToggled: card.profile.wall.toggleWallReaction(card.messageId,
                                                                     WallText.heartEmoji())
                onMoreRequested: card.actionsRequested(card.messageId)
            }
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: card.actionsRequested(card.messageId)
        }
        TapHandler {
            onLongPressed: card.actionsRequested(card.messageId)
        }
    }
}
