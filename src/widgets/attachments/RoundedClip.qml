import QtQuick
import Qt5Compat.GraphicalEffects

// Clips its content to a rounded rectangle of `radius`. The software renderer draws no shader
// effect, so there the content is clipped to its square bounds instead of vanishing.
Item {
    id: rounded

    property real radius: 16
    default property alias clippedData: holder.data
    readonly property bool masked: GraphicsInfo.api !== GraphicsInfo.Software

    Item {
        id: holder
        anchors.fill: parent
        clip: !rounded.masked
        layer.enabled: rounded.masked
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: rounded.width
                height: rounded.height
                radius: rounded.radius
            }
        }
    }
}
