import QtQuick
import Zelk

// A quoted attachment inside a reply or forward block: a small picture, the round video
// note, a compact video or the voice message player. The block names other files itself.
Item {
    id: preview

    // Given by the block.
    property var attachment
    property bool isVideoNote: false
    readonly property string view: !attachment ? ""
        : attachment.isImage ? "image"
        : isVideoNote && attachment.isVideo ? "videoNote"
        : attachment.isVideo ? "video"
        : attachment.isAudio ? "audio" : ""

    implicitWidth: shown.implicitWidth
    implicitHeight: shown.implicitHeight

    Component {
        id: image
        ImageAttachment {
            implicitWidth: 180
            implicitHeight: 120
            width: 180
            height: 120
            radius: 12
            attachment: preview.attachment
        }
    }
    Component {
        id: videoNote
        VideoNoteAttachment {
            attachment: preview.attachment
        }
    }
    Component {
        id: video
        VideoAttachment {
            compact: true
            attachment: preview.attachment
        }
    }
    Component {
        id: audio
        AudioAttachment {
            width: implicitWidth
            height: implicitHeight
            attachment: preview.attachment
        }
    }

    Loader {
        id: shown
        sourceComponent: preview.view === "image" ? image
                       : preview.view === "videoNote" ? videoNote
                       : preview.view === "video" ? video
                       : preview.view === "audio" ? audio : null
    }
}
