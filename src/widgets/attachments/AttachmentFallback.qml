import QtQuick
import Zelk

// What an attachment shows in place of media it cannot show.
Rectangle {
    property string iconName: "brokenImage"

    color: Theme.colors.mediaPlaceholder

    LineIcon {
        anchors.centerIn: parent
        width: 36
        height: 36
        name: parent.iconName
        color: Theme.colors.accent
    }
}
