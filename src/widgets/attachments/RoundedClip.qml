import QtQuick
import Qt5Compat.GraphicalEffects

// Clips its content to a rounded rectangle of `radius`.
Item {
    id: clip

    property real radius: 16
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: clip.width
                height: clip.height
                radius: clip.radius
            }
        }
    }
}
