import QtQuick
import Zelk

// Two or more attachments: a grid when all are pictures, else a list of file rows, then
// their captions. Only the first eight show.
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

    // Under the grid or the rows: what was written with the files (a shared comment rides on
    // the first file) is not lost because a file came along.
    AttachmentCaptions {
        attachments: collection.shown
        onLinkActivated: link => collection.linkActivated(link)
    }
}
