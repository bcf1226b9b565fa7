import QtQuick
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
    readonly property bool showsImage: imageUrl.length > 0 && picture.status === RoundPicture.Ready

    width: 42
    height: 42
    radius: width / 2
    // No colour under a shown picture: it would fringe the picture's smooth edge.
    color: showsImage ? "transparent" : seedColor

    RoundPicture {
        id: picture
        anchors.fill: parent
        visible: avatar.showsImage
        source: avatar.imageUrl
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
        // 15 at the lists' 42 units, growing with the profile's larger avatars.
        font.pixelSize: Math.round(avatar.width * 0.36)
        font.weight: Font.Black
    }
}
