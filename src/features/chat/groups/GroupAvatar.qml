import QtQuick
import Qt5Compat.GraphicalEffects
import Zelk

// A group's or a member's round picture on orange; the initials while there is none or it
// fails to load.
Rectangle {
    id: avatar

    // The resolved picture link ("" for none) and the name the initials come from.
    property string source
    property string initials
    property int size: 40

    readonly property bool showsImage: source.length > 0 && picture.status === Image.Ready

    width: size
    height: size
    radius: size / 2
    color: "#F2994A"

    Image {
        id: picture
        anchors.fill: parent
        visible: false
        source: avatar.source
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: avatar.size * 2
        sourceSize.height: avatar.size * 2
    }

    OpacityMask {
        anchors.fill: parent
        visible: avatar.showsImage
        source: picture
        maskSource: Rectangle {
            width: avatar.width
            height: avatar.height
            radius: avatar.radius
        }
    }

    Text {
        anchors.centerIn: parent
        visible: !avatar.showsImage
        text: avatar.initials
        color: "white"
        font.family: Theme.fontFamily
        font.pointSize: avatar.size >= 80 ? 28 : 14
        font.weight: Font.Bold
    }
}
