import QtQuick
import Zelk

// A picture loaded and decoded off the window's thread at the size it is shown, cropped to
// fill, and kept in the pictures' cache for the next time it shows. While it loads: a thin bar
// of the bytes received; when it fails: the broken-picture mark.
Item {
    id: view

    property url source

    Rectangle {
        anchors.fill: parent
        visible: picture.status !== CachedPicture.Ready
        color: Theme.colors.mediaPlaceholder
    }

    CachedPicture {
        id: picture
        objectName: "attachmentImage"
        anchors.fill: parent
        source: view.source
    }

    Rectangle {
        id: track
        anchors.centerIn: parent
        width: 42
        height: 2
        radius: 1
        visible: picture.status === CachedPicture.Loading
        color: Theme.colors.track
        clip: true

        Rectangle {
            id: bar
            height: parent.height
            radius: 1
            color: Theme.colors.accent
            // The bytes received out of the expected; a moving piece when no total is known.
            width: picture.progress > 0 ? parent.width * picture.progress : parent.width / 3

            SequentialAnimation on x {
                running: track.visible && picture.progress <= 0
                loops: Animation.Infinite
                NumberAnimation { from: -bar.width; to: track.width; duration: 900 }
            }
        }
    }

    AttachmentFallback {
        anchors.fill: parent
        visible: picture.status === CachedPicture.Error
        iconName: "brokenImage"
    }
}
