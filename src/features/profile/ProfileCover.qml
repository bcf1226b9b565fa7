import QtQuick
import Zelk

// The profile's cover: a warm gradient with a light glow near its upper left, or the person's
// cover picture, dimmed a little so that the buttons over it stay readable.
Rectangle {
    id: cover

    property string coverUrl

    clip: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#F0643C" }
        GradientStop { position: 1; color: "#FF9A4D" }
    }

    ProfileCoverGlow {
        objectName: "profileCoverGlow"
        anchors.fill: parent
        visible: picture.status !== Image.Ready
        color: "#FFC27A"
        center: Qt.point(0.25, 0.3)
        reach: 0.6
    }

    Image {
        id: picture
        anchors.fill: parent
        source: cover.coverUrl
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: 1200
        visible: status === Image.Ready
    }
    Rectangle {
        anchors.fill: parent
        visible: cover.coverUrl.length > 0
        color: "#1F000000"
    }
}
