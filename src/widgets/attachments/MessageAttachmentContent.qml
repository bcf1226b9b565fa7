import QtQuick
import Zelk

// What a message with attachments shows in its bubble: one picture with its caption and
// details, a voice message, a video note, an inline video or a file row; a collection for
// two or more; a tapped picture opens in the viewer. `localAllowed`: the message is this
// user's own copy not yet on the service, whose files are read from this computer.
Column {
    id: content

    // A bubble gives the message and whether it is the user's own; a view may instead give
    // the attachments, the kind and `localAllowed` themselves.
    property var message: null
    property bool own: false
    property var attachments: message ? message.attachments : []
    property string kind: message ? message.kind : ""
    property bool localAllowed: own && message !== null && (message.isPending
                                                            || message.hasSendError)
    readonly property var single: attachments.length === 1 ? attachments[0] : null
    readonly property string view: {
        if (attachments.length > 1)
            return "collection"
        if (!single)
            return ""
        if (single.isImage)
            return "image"
        if (kind === "audio" || single.isAudio)
            return "audio"
        if (kind === "video_note")
            return "videoNote"
        if (single.isVideo)
            return "video"
        return "file"
    }
    signal previewRequested(var attachment, bool canSave)
    signal linkTapped(string link)

    spacing: 0
    onPreviewRequested: (attachment, canSave) => {
        const preview = previewComponent.createObject(content)
        preview.closed.connect(preview.destroy)
        preview.show(attachment, content.localAllowed, canSave)
    }

    Component {
        id: previewComponent
        ImagePreview {}
    }

    Loader {
        active: content.view === "collection"
        visible: active
        sourceComponent: AttachmentCollection {
            attachments: content.attachments
            localAllowed: content.localAllowed
            onPreviewRequested: (attachment, canSave) => content.previewRequested(attachment,
                                                                                  canSave)
            onLinkActivated: link => content.linkTapped(link)
        }
    }

    Loader {
        active: content.view === "image"
        visible: active
        sourceComponent: Column {
            ImageAttachment {
                width: implicitWidth
                height: implicitHeight
                attachment: content.single
                localAllowed: content.localAllowed
                onPreviewRequested: (attachment, canSave) => content.previewRequested(
                                        attachment, canSave)
            }
            AttachmentCaptions {
                attachments: [content.single]
                onLinkActivated: link => content.linkTapped(link)
            }
            Item {
                width: 1
                height: 6
            }
            AttachmentMeta {
                width: 260
                attachment: content.single
            }
        }
    }

    Loader {
        active: content.view === "audio"
        visible: active
        sourceComponent: AudioAttachment {
            width: implicitWidth
            height: implicitHeight
            attachment: content.single
            own: content.own
            localAllowed: content.localAllowed
        }
    }

    Loader {
        active: content.view === "videoNote"
        visible: active
        sourceComponent: VideoNoteAttachment {
            attachment: content.single
            own: content.own
            localAllowed: content.localAllowed
        }
    }

    Loader {
        active: content.view === "video"
        visible: active
        sourceComponent: VideoAttachment {
            attachment: content.single
            localAllowed: content.localAllowed
        }
    }

    Loader {
        active: content.view === "file"
        visible: active
        sourceComponent: GenericAttachment {
            width: 280
            iconName: "file"
            title: content.single.fileName
            subtitle: AttachmentFormat.typeAndSize(content.single)
            address: content.single.resolvedHref
        }
    }
}
