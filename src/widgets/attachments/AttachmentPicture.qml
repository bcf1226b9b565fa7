import QtQuick
import Zelk

// An attachment's picture from the service, the web or (for the sender's own copy) this
// computer; the not-supported mark when it has no source.
Item {
    id: view

    property var attachment
    property bool localAllowed: false
    readonly property string source: attachment
                                     ? AttachmentFormat.mediaSource(attachment, localAllowed)
                                     : ""

    NetworkAttachmentImage {
        anchors.fill: parent
        visible: view.source !== ""
        source: view.source
    }

    AttachmentFallback {
        anchors.fill: parent
        visible: view.source === ""
        iconName: "imageNotSupported"
    }
}
