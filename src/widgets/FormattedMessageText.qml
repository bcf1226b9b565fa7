import QtQuick
import Zelk

// User-written text as one wrapped paragraph with **bold**, *italic* and links. Properties:
// text, textColor, linkColor, fontPixelSize; signal linkActivated(string url) with a tapped
// link's address (the host decides what to do with it).
Item {
    id: root

    property string text
    property color textColor: Theme.colors.textPrimary
    property color linkColor: Theme.colors.accent
    property real fontPixelSize: 16

    signal linkActivated(string url)

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    FormattedTextBuilder {
        id: content
        text: root.text
        linkColor: root.linkColor
    }

    Text {
        id: label
        objectName: "formattedText"
        width: root.width
        text: content.richText
        // The rich text sets its own line height: setting lineHeight here would override it.
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        color: root.textColor
        font.family: Theme.fontFamily
        font.pixelSize: root.fontPixelSize
        font.letterSpacing: 0
        onLinkActivated: link => root.linkActivated(content.linkTarget(link))
    }

    HoverHandler {
        enabled: label.hoveredLink.length > 0
        cursorShape: Qt.PointingHandCursor
    }
}
