import QtQuick
import Zelk

// Two or more attachments: a grid with their captions when all are pictures, else a list of
// file rows without captions. Only the first eight show.
Column {
    id: collection

    property var attachments: []
    property bool localAllowed: false
    readonly property var shown: attachments.slice(0, 8)
    readonly property bool allImages: shown.every(a => a.isImage)
    signal previewRequested(var attachment, bool canSave)
    signal linkActivated(string link)

    ImageAttachmentGrid {
        visible: collection.allImages
        width: implicitWidth
        height: implicitHeight
        attachments: collection.allImages ? collection.shown : []
        localAllowed: collection.localAllowed
        onPreviewRequested: (attachment, canSave) => collection.previewRequested(attachment,
                                                                                 canSave)
    }

    AttachmentCaptions {
        visible: collection.allImages && text !== ""
        attachments: collection.allImages ? collection.shown : []
        onLinkActivated: link => collection.linkActivated(link)
    }

    Column {
        visible: !collection.allImages
        width: 280
        spacing: 8

        Repeater {
            model: collection.allImages ? [] : collection.shown

            GenericAttachment {
                required property var modelData
                width: 280
                iconName: modelData.isImage ? "photo" : modelData.isVideo ? "videocam"
                                            : modelData.isAudio ? "audio" : "file"
                title: modelData.fileName
                subtitle: AttachmentFormat.typeAndSize(modelData)
                address: modelData.resolvedHref
            }
        }
    }
}
