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

    // Whether the rich-text label is the one in use; set together with the labels' texts.
    property bool rich: false

    // Set with the texts: a text item works its natural size out when first asked, and
    // asked from a binding, that would come back to the binding as a change.
    implicitWidth: 0
    implicitHeight: 0

    FormattedTextBuilder {
        id: content
        text: root.text
        linkColor: root.linkColor
        font: lightLabel.font
        onShownTextChanged: root.showContent()
    }

    // The label not in use holds one space, which reads the same in every format. A new format
    // goes in through it, so that raw text is never, not even for a moment, read as markup.
    // Plain text, measured by the builder, goes in through it too: the width is known before
    // the text is laid out, which is then done once, at that width, not first at the width of
    // the message shown before.
    function showContent() {
        if (content.textFormat === Text.RichText) {
            richLabel.text = content.shownText
            rich = true
            lightLabel.text = " "
            takeSize()
            return
        }
        const measured = content.textFormat === Text.PlainText
        if (measured || lightLabel.textFormat !== content.textFormat) {
            lightLabel.text = " "
            lightLabel.textFormat = content.textFormat
        }
        rich = false
        richLabel.text = " "
        if (measured)
            implicitWidth = content.naturalWidth
        lightLabel.text = content.shownText
        takeSize()
    }

    function takeSize() {
        const shown = rich ? richLabel : lightLabel
        implicitWidth = !rich && content.textFormat === Text.PlainText ? content.naturalWidth
                                                                        : shown.implicitWidth
        implicitHeight = shown.implicitHeight
    }

    Component.onCompleted: showContent()

    // Plain or styled text, which lay out several times faster than rich text. A Text item
    // would take the widths of plain lines broken by hand together: the builder measures them.
    Text {
        id: lightLabel
        objectName: "formattedText"
        visible: !root.rich
        width: root.width
        text: " "
        textFormat: Text.PlainText
        lineHeight: content.lineHeight
        wrapMode: Text.Wrap
        color: root.textColor
        font.family: Theme.fontFamily
        font.pixelSize: root.fontPixelSize
        font.letterSpacing: 0
        onImplicitWidthChanged: root.takeSize()
        onImplicitHeightChanged: root.takeSize()
    }

    // Links and the white space only rich text keeps. Rich text sets its own line height, which
    // lineHeight would override once set, even to 1: hence a label of its own.
    Text {
        id: richLabel
        objectName: "formattedText"
        visible: root.rich
        width: root.width
        text: " "
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        color: root.textColor
        font.family: Theme.fontFamily
        font.pixelSize: root.fontPixelSize
        font.letterSpacing: 0
        onLinkActivated: link => root.linkActivated(content.linkTarget(link))
        onImplicitWidthChanged: root.takeSize()
        onImplicitHeightChanged: root.takeSize()
    }

    HoverHandler {
        enabled: richLabel.hoveredLink.length > 0
        cursorShape: Qt.PointingHandCursor
    }
}
