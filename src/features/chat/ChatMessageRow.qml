import QtQuick
import Zelk

// One item of the conversation's list: the day divider when the message starts a new day,
// then its bubble, on the right for the user's own messages and on the left for others.
Item {
    id: row

    required property var message
    required property string senderId
    property string currentUserId
    property bool inGroup
    // The day above the first message of a day, "" otherwise; the list's model keeps it.
    required property string dayDivider

    signal actionRequested(string messageId)
    signal linkTapped(string link)

    readonly property bool own: senderId === currentUserId

    implicitHeight: column.height

    Column {
        id: column
        x: 22
        width: row.width - 44
        spacing: 12

        // Only above the first message of a day: an empty divider would still cost every move
        // of the list a visit of the whole row.
        Loader {
            active: row.dayDivider.length > 0
            visible: active
            width: parent.width
            sourceComponent: ChatDayDivider {
                objectName: "dayDivider"
                text: row.dayDivider
            }
        }
        MessageBubble {
            objectName: "messageBubble"
            // A position rather than an anchor: a reused row whose side changes must move.
            x: row.own ? parent.width - width : 0
            message: row.message
            own: row.own
            senderLabel: row.inGroup && !row.own ? ChatRoomText.senderLabel(row.message) : ""
            maximumWidth: Math.min(320, parent.width)
            attachmentsDelegate: MessageAttachmentContent {}
            referenceAttachmentPreview: ReferenceAttachmentPreview {}
            onActionRequested: row.actionRequested(row.message.messageId)
            onLinkTapped: link => row.linkTapped(link)
        }
    }
}
