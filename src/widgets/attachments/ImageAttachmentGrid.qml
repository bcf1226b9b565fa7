import QtQuick
import Zelk

// Two to eight pictures in square cells: 3 columns from five pictures on, else 2.
RoundedClip {
    id: grid

    property var attachments: []
    property bool localAllowed: false
    signal previewRequested(var attachment, bool canSave)

    readonly property int count: Math.max(2, Math.min(8, attachments.length))
    readonly property int columns: count > 4 ? 3 : 2
    readonly property real cell: (width - (columns - 1) * 4) / columns
    readonly property int rows: Math.ceil(count / columns)

    implicitWidth: columns === 3 ? 294 : 272
    implicitHeight: rows * cell + (rows - 1) * 4
    radius: 18

    Grid {
        columns: grid.columns
        spacing: 4

        Repeater {
            model: grid.attachments.slice(0, 8)

            Rectangle {
                id: tile
                required property var modelData
                width: grid.cell
                height: grid.cell
                color: "#F1E8DE"

                AttachmentPicture {
                    id: picture
                    anchors.fill: parent
                    attachment: tile.modelData
                    localAllowed: grid.localAllowed
                }

                TapHandler {
                    enabled: picture.source !== ""
                    // Pictures opened from a grid cannot be saved.
                    onTapped: grid.previewRequested(tile.modelData, false)
                }
            }
        }
    }
}
