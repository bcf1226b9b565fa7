import QtQuick
import Zelk

// A message's reactions as chips, "emoji count", wrapping onto more lines; the user's own
// reaction stands out. The chips keep their colours in both themes and take no taps.
Flow {
    id: summary

    // MessageReaction values, in the order given.
    property var reactions: []
    // The widest the chips may spread before they wrap.
    property real maximumWidth: 280

    spacing: 6
    // One line's worth of chips, so a bubble can size itself to them.
    readonly property real naturalWidth: {
        let total = 0
        for (let i = 0; i < chips.count; ++i)
            total += chips.itemAt(i).width + (i > 0 ? spacing : 0)
        return total
    }

    width: Math.min(naturalWidth, maximumWidth)

    Repeater {
        id: chips
        model: summary.reactions

        Rectangle {
            required property var modelData
            readonly property bool mine: modelData.reactedByMe

            width: chipText.implicitWidth + 20
            height: chipText.implicitHeight + 8
            radius: height / 2
            color: mine ? Qt.rgba(0xDE / 255, 0x86 / 255, 0x44 / 255, 0.16)
                        : Qt.rgba(1, 1, 1, 0.58)
            border.width: 1
            border.color: mine ? "#DE8644" : "#E8D3C1"

            Text {
                id: chipText
                anchors.centerIn: parent
                text: parent.modelData.emoji + " " + parent.modelData.count
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.ExtraBold
                color: parent.mine ? "#B95D24" : "#7E7167"
            }
        }
    }
}
