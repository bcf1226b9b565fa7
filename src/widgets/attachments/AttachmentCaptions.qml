import QtQuick
import Zelk

// The captions of the shown attachments, one per line, after an 8-point gap, as formatted
// text whose tapped links go to the host.
Column {
    id: captions

    property var attachments: []
    readonly property string text: AttachmentFormat.captionText(attachments)
    signal linkActivated(string link)

    visible: text !== ""
    topPadding: 8

    FormattedMessageText {
        objectName: "attachmentCaption"
        width: Math.min(implicitWidth, 280)
        text: captions.text
        onLinkActivated: link => captions.linkActivated(link)
    }
}
