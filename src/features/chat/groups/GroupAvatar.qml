import QtQuick
import Zelk

// A group's or a member's round picture on orange; the initials while there is none or it
// fails to load.
Rectangle {
    id: avatar

    // The resolved picture link ("" for none) and the name the initials come from.
    property string source
    property string initials
    property int size: 40

    readonly property bool showsImage: source.length > 0 && picture.status === RoundPicture.Ready

    width: size
    height: size
    radius: size / 2
    // No colour under a shown picture: it would fringe the picture's smooth edge.
    color: showsImage ? "transparent" : "#F2994A"

    RoundPicture {
        id: picture
        anchors.fill: parent
        visible: avatar.showsImage
        source: avatar.source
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
