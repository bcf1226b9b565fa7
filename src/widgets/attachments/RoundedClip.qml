import QtQuick
import Zelk

// Shows its content rounded to `radius`: the content is cut to the item's bounds and the
// corners outside the rounding are covered in the colour of the surface the item sits on.
// Every scene graph backend draws it (the software one included), with no offscreen layer.
Item {
    id: rounded

    property real radius: 16
    default property alias clippedData: holder.data

    Item {
        id: holder
        anchors.fill: parent
        clip: true
    }
    RoundedCorners {
        anchors.fill: parent
        radius: rounded.radius
    }
}
