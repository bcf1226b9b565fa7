import QtQuick
import Zelk

// A post of text alone: the formatted text with its time under it at the right.
Column {
    id: post

    property string text
    property string time

    spacing: 6

    FormattedMessageText {
        width: parent.width
        text: post.text
        fontPixelSize: 16
    }
    Text {
        anchors.right: parent.right
        text: post.time
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.colors.textSecondary
    }
}
