import QtQuick
import Zelk

// A row of quick emoji under the composer's preview; a tap inserts one at the cursor and the
// strip stays open.
ListView {
    id: strip

    signal picked(string emoji)

    implicitHeight: 44
    orientation: ListView.Horizontal
    spacing: 2
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: ["🙂", "😂", "😍", "🔥", "👍", "\u2764\uFE0F", "🙏", "😎", "😢", "😮", "👏", "✅"]

    delegate: Item {
        required property string modelData

        width: 36
        height: 44

        Text {
            anchors.centerIn: parent
            text: parent.modelData
            font.family: Theme.fontFamily
            font.pixelSize: 22
        }
        TapHandler {
            onTapped: strip.picked(parent.modelData)
        }
    }
}
