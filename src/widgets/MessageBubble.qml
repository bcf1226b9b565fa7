import QtQuick
import Zelk

// One message of a conversation or a wall: the author in groups, then the bubble with the
// quoted reply or forward, the content, the reactions and a footer with the edited mark, the
// time and, for the user's own messages, the delivery state. Pictures, a video, a voice
// message or a video note alone are drawn without the bubble's background. The bubble decides
// nothing: a long press or a right click asks for the message's actions, and a tapped link is
// handed to the host.
Item {
    id: bubble

    // The ChatMessage to draw.
    required property var message
    property bool own
    // Shown above the bubble when not blank (other people's messages in groups).
    property string senderLabel
    // The widest the bubble may be.
    property real maximumWidth: 320
    // Draws the message's attachments (one picture, a collection, a player…); given by the
    // attachment views. Its root receives `message` and `own`, may be up to `maximumWidth`
    // wide and may declare `signal linkTapped(string link)`, which the bubble passes on.
    property Component attachmentsDelegate: null
    // Draws a quoted picture, video or voice message inside a reply or forward block.
    property Component referenceAttachmentPreview: null

    signal actionRequested
    signal linkTapped(string link)

    readonly property string kind: message.kind
    readonly property bool isDeleted: kind === "deleted"
    readonly property var attachments: message.attachments
    readonly property bool hasAttachments: !isDeleted && attachments.length > 0
    readonly property bool mediaOnly: !isDeleted && MessageFormat.isMediaOnly(message)
    readonly property bool showsReply: message.hasReply
    readonly property bool showsForward: kind === "forward" && message.hasForward
    readonly property bool showsText: !isDeleted && !hasAttachments
        && !(kind === "forward" && message.ciphertext.trim().length === 0)
    readonly property real padding: mediaOnly ? 0 : 14

    // Read out as who wrote it, then the text or what kind of message it is.
    Accessible.role: Accessible.ListItem
    Accessible.name: (own ? "Вы" : senderLabel.length > 0 ? senderLabel : "Собеседник") + ": "
        + (showsText && message.ciphertext.length > 0 ? message.ciphertext
                                                       : MessageFormat.kindLabel(kind))
    Accessible.onPressAction: actionRequested()
    readonly property real maximumContentWidth: maximumWidth - 2 * padding
    readonly property real contentWidth: Math.min(maximumContentWidth, Math.max(
        replyBlock.item ? (replyBlock.item as ReferenceBlock).naturalWidth : 0,
        forwardBlock.item ? (forwardBlock.item as ReferenceBlock).naturalWidth : 0,
        showsText ? body.implicitWidth : 0,
        isDeleted ? deletedText.implicitWidth : 0,
        attachmentContent.item ? attachmentContent.implicitWidth : 0,
        reactions.visible ? reactions.naturalWidth : 0,
        footer.implicitWidth))
    readonly property color footerColor: own && Theme.dark && !mediaOnly
        ? "#E6C9B7" : Theme.colors.textSecondary

    implicitWidth: stack.width
    implicitHeight: stack.height

    Column {
        id: stack
        // Positions rather than anchors: a bubble reused for a message of the other side must
        // move, and an anchor taken away leaves the item where it was.
        x: bubble.own ? parent.width - width : 0
        width: Math.max(box.width, author.visible ? author.width : 0)
        spacing: 4

        // Loaded only when there is a name to show: a text that stays empty would make every
        // move of the list visit the whole row.
        Loader {
            id: author
            x: bubble.own ? parent.width - width : 0
            active: bubble.senderLabel.trim().length > 0
            visible: active
            sourceComponent: Text {
                objectName: "senderLabel"
                width: Math.min(implicitWidth, bubble.maximumWidth)
                text: bubble.senderLabel.trim()
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.ExtraBold
                color: Theme.colors.accent
            }
        }

        Item {
            id: box
            objectName: "bubbleBox"
            x: bubble.own ? parent.width - width : 0
            width: bubble.contentWidth + 2 * bubble.padding
            height: content.height + 2 * (bubble.mediaOnly ? 0 : 10)

            BubbleBackground {
                objectName: "bubbleBackground"
                visible: !bubble.mediaOnly
                x: -margin
                y: -margin
                width: box.width + 2 * margin
                height: box.height + 2 * margin + shadowOffset
                fill: bubble.own ? Theme.colors.ownBubble : Theme.colors.otherBubble
                frame: !bubble.own ? Theme.colors.border
                     : Qt.alpha(Theme.colors.accent, Theme.dark ? 0.28 : 0.24)
                shadowColor: !Theme.dark ? Qt.rgba(0, 0, 0, 0x12 / 255)
                           : Qt.alpha(Theme.colors.bubbleShadow, bubble.own ? 0.34 : 0.08)
                shadowBlur: Theme.dark && bubble.own ? 20 : 10
                shadowOffset: 4
                tailOnRight: bubble.own
            }

            Column {
                id: content
                x: bubble.padding
                y: bubble.mediaOnly ? 0 : 10
                width: bubble.contentWidth

                // The quoted blocks exist only for the messages that have them.
                Loader {
                    id: replyBlock
                    active: bubble.showsReply
                    visible: active
                    width: parent.width
                    sourceComponent: ReferenceBlock {
                        objectName: "replyBlock"
                        label: "Ответ"
                        reference: bubble.message.replyTo
                        attachmentPreview: bubble.referenceAttachmentPreview
                    }
                }
                Item { visible: bubble.showsReply; width: 1; height: 8 }

                Loader {
                    id: forwardBlock
                    active: bubble.showsForward
                    visible: active
                    width: parent.width
                    sourceComponent: ReferenceBlock {
                        objectName: "forwardBlock"
                        label: "Переслано"
                        reference: bubble.message.forwardOf
                        attachmentPreview: bubble.referenceAttachmentPreview
                    }
                }
                Item { visible: bubble.showsForward && (bubble.showsText || bubble.hasAttachments); width: 1; height: 8 }

                Text {
                    id: deletedText
                    objectName: "deletedText"
                    visible: bubble.isDeleted
                    text: "Сообщение удалено"
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.italic: true
                    color: "#8E8174"
                }

                FormattedMessageText {
                    id: body
                    objectName: "messageText"
                    visible: bubble.showsText
                    width: Math.min(implicitWidth, bubble.maximumContentWidth)
                    text: visible ? bubble.message.ciphertext : ""
                    onLinkActivated: url => bubble.linkTapped(url)
                }

                Loader {
                    id: attachmentContent
                    objectName: "attachmentContent"
                    active: bubble.hasAttachments && bubble.attachmentsDelegate !== null
                    // An unloaded view leaves the Loader its last size: hidden, it takes no room.
                    visible: active
                    sourceComponent: bubble.attachmentsDelegate

                    Binding {
                        when: attachmentContent.status === Loader.Ready
                        target: attachmentContent.item
                        property: "message"
                        value: bubble.message
                    }
                    Binding {
                        when: attachmentContent.status === Loader.Ready
                        target: attachmentContent.item
                        property: "own"
                        value: bubble.own
                    }
                    Connections {
                        target: attachmentContent.item
                        ignoreUnknownSignals: true
                        function onLinkTapped(link) { bubble.linkTapped(link) }
                    }
                }

                Item { visible: reactions.visible; width: 1; height: 8 }
                ReactionSummary {
                    id: reactions
                    objectName: "reactionSummary"
                    visible: bubble.message.reactions.length > 0
                    reactions: bubble.message.reactions
                    maximumWidth: bubble.maximumContentWidth
                }

                Item { width: 1; height: bubble.mediaOnly ? 6 : 9 }
                Row {
                    id: footer
                    objectName: "messageFooter"
                    x: bubble.mediaOnly && !bubble.own ? 0 : parent.width - width
                    spacing: 6
                    layoutDirection: Qt.LeftToRight

                    Text {
                        objectName: "editedMark"
                        visible: bubble.message.isEdited && !bubble.mediaOnly
                        text: "(редакт.)"
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: bubble.footerColor
                    }
                    Text {
                        objectName: "messageTime"
                        text: MessageFormat.formatTime(bubble.message.sentAt)
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: bubble.footerColor
                    }
                    Text {
                        visible: bubble.message.isEdited && bubble.mediaOnly
                        text: "(редакт.)"
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: bubble.footerColor
                    }
                    DeliveryStatusBadge {
                        objectName: "deliveryStatus"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: bubble.own
                        status: bubble.message.deliveryStatus
                        pending: bubble.message.isPending
                        sendError: bubble.message.hasSendError
                    }
                }
            }
        }
    }

    // The whole stack takes the gesture, its empty parts included.
    TapHandler {
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onLongPressed: bubble.actionRequested()
        onTapped: (eventPoint, button) => {
            if (button === Qt.RightButton)
                bubble.actionRequested()
        }
    }
}
