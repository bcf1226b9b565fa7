import QtQuick
import QtQuick.Controls
import Zelk

// The type and size of an attachment, under a picture.
Label {
    property var attachment

    text: attachment ? AttachmentFormat.typeAndSize(attachment) : ""
    visible: text !== ""
    font.family: Theme.fontFamily
    font.pixelSize: 12
    color: "#9C8E81"
    elide: Text.ElideRight
}
