import QtQuick
import QtQuick.Controls
import Zelk

// The captions of the shown attachments, one per line, after an 8-point gap.
Column {
    id: captions

    property var attachments: []
    readonly property string text: AttachmentFormat.captionText(attachments)
    signal linkActivated(string link)

    visible: text !== ""
    topPadding: 8

    Label {
        width: Math.min(implicitWidth, 280)
        text: captions.text
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: Theme.colors.textPrimary
    }
}
