import QtQuick
import Qt5Compat.GraphicalEffects
import Zelk

// A round avatar: the picture when there is one and it loads, a group icon for a group
// without one, else the initials on the room's own colour.
Rectangle {
    id: avatar

    property string imageUrl
    property string kind
    property string initials
    property color seedColor

    // Initials show while the picture loads and when it fails.
    readonly property bool showsImage: imageUrl.length > 0 && picture.status === Image.Ready

    width: 42
    height: 42
    radius: width / 2
    color: seedColor

    Image {
        id: picture
        anchors.fill: parent
        visible: false
        source: avatar.imageUrl
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: 84
        sourceSize.height: 84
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

    LineIcon {
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: !avatar.showsImage && avatar.kind === "group" && avatar.imageUrl.length === 0
        name: "group"
        color: "white"
    }

    Text {
        anchors.centerIn: parent
        visible: !avatar.showsImage && (avatar.kind !== "group" || avatar.imageUrl.length > 0)
        text: avatar.initials
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.Black
    }
}
