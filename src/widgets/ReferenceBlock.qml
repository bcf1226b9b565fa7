import QtQuick
import Zelk

// The message a reply quotes or a forward carries, inside the bubble: "Ответ · alice" over
// up to three lines of its text, or its attachment.
Rectangle {
    id: block

    property string label
    // A MessageReference value.
    property var reference
    // Draws a quoted picture, video or voice message; given by the attachment views. Its root
    // receives `attachment` (a MessageAttachment) and `isVideoNote`.
    property Component attachmentPreview: null

    readonly property var attachment: MessageFormat.referenceAttachment(reference)
    readonly property bool hasAttachment: attachment !== undefined
    // Pictures, videos and voice messages are shown by their own views; a quoted picture is
    // also named under its view, any other file only by name.
    readonly property bool playable: hasAttachment
        && (attachment.isImage || attachment.isVideo || attachment.isAudio)
    readonly property real naturalWidth: Math.max(heading.implicitWidth,
        hasAttachment ? attachmentColumn.implicitWidth : preview.implicitWidth) + 2 * padding
    readonly property real padding: 10

    implicitHeight: content.implicitHeight + 2 * padding
    radius: 14
    color: Theme.dark ? Qt.alpha(Theme.colors.surfaceMuted, 0.96) : Qt.rgba(1, 1, 1, 0.6)
    border.width: 1
    border.color: Theme.dark ? Theme.colors.border : "#EAD7C6"

    Column {
        id: content
        x: block.padding
        y: block.padding
        width: block.width - 2 * block.padding
        spacing: 4

        Text {
            id: heading
            objectName: "referenceHeading"
            width: Math.min(implicitWidth, parent.width)
            text: block.label + " · " + block.reference.senderId
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Bold
            color: Theme.dark ? Theme.colors.accent : "#CC7A3B"
        }
        Text {
            id: preview
            objectName: "referencePreview"
            visible: !block.hasAttachment
            width: Math.min(implicitWidth, parent.width)
            text: MessageFormat.textPreview(block.reference.ciphertext, block.reference.kind)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 3
            lineHeight: 1.25
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.dark ? Qt.alpha(Theme.colors.textPrimary, 0.72) : "#8E8174"
        }
        Column {
            id: attachmentColumn
            visible: block.hasAttachment
            width: parent.width
            spacing: 6

            Loader {
                id: attachmentPreviewLoader
                objectName: "referenceAttachmentPreview"
                active: block.playable && block.attachmentPreview !== null
                // An unloaded preview leaves the Loader its last size: hidden, it takes no room.
                visible: active
                sourceComponent: block.attachmentPreview

                Binding {
                    when: attachmentPreviewLoader.status === Loader.Ready
                    target: attachmentPreviewLoader.item
                    property: "attachment"
                    value: block.attachment
                }
                Binding {
                    when: attachmentPreviewLoader.status === Loader.Ready
                    target: attachmentPreviewLoader.item
                    property: "isVideoNote"
                    value: block.reference.kind === "video_note"
                }
            }
            // Loaded only when shown: a label left without a name would make every move of
            // the list visit the whole row.
            Loader {
                active: block.hasAttachment && (block.attachment.isImage || !block.playable)
                visible: active
                width: parent.width
                sourceComponent: ReferenceAttachmentLabel {
                    iconName: block.attachment.isImage ? "photo" : "file"
                    text: block.attachment.isImage ? "Фото"
                        : block.attachment.fileName.length > 0 ? block.attachment.fileName : "Файл"
                }
            }
        }
    }
}
