import QtQuick
import Qt5Compat.GraphicalEffects
import Zelk

// A round avatar: the picture when there is one and it loads, a group icon for a group
// without one, else the initials on the room's own colour. The software renderer cannot mask
// the picture round: there the initials stand in for it.
Rectangle {
    id: avatar

    property string imageUrl
    property string kind
    property string initials
    property color seedColor

    readonly property bool canMask: GraphicsInfo.api !== GraphicsInfo.Software
    // Initials show while the picture loads and when it fails.
    readonly property bool showsImage: canMask && imageUrl.length > 0
                                       && picture.status === Image.Ready

    width: 42
    height: 42
    radius: width / 2
    color: seedColor

    Image {
        id: picture
        anchors.fill: parent
        visible: false
        source: avatar.canMask ? avatar.imageUrl : ""
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectCrop
        // Twice the size, sharp on dense screens and in the profile's large avatar alike.
        sourceSize.width: 2 * avatar.width
        sourceSize.height: 2 * avatar.height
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
        visible: !avatar.showsImage && avatar.kind === "group"
                 && (avatar.imageUrl.length === 0 || !avatar.canMask)
        name: "group"
        color: "white"
    }

    Text {
        anchors.centerIn: parent
        visible: !avatar.showsImage && (avatar.kind !== "group"
                                        || (avatar.imageUrl.length > 0 && avatar.canMask))
        text: avatar.initials
        color: "white"
        font.family: Theme.fontFamily
        // 15 at the lists' 42 units, growing with the profile's larger avatars.
        font.pixelSize: Math.round(avatar.width * 0.36)
        font.weight: Font.Black
    }
}
