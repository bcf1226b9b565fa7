import QtQuick
import Qt5Compat.GraphicalEffects

// Clips its content to a rounded rectangle of `radius`.
Item {
    id: rounded

    property real radius: 16
    default property alias clippedData: holder.data

    Item {
        id: holder
        anchors.fill: parent
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: rounded.width
                height: rounded.height
                radius: rounded.radius
            }
        }
    }
}
