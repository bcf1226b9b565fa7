import QtQuick
import QtQuick.Controls
import Zelk

// The new-message banner: a dark card near the top of the window with a chat bubble and the
// message's preview, which slides down into place. A popup of the window's overlay layer
// stacked above every sheet, dialog and menu, so that it shows over them. A tap takes it away.
Popup {
    id: banner

    required property string text
    readonly property int margin: 12

    signal tapped

    objectName: "inboxTopBanner"
    parent: Overlay.overlay
    z: 1000000
    x: margin
    y: margin
    width: parent ? parent.width - 2 * margin : 0
    padding: 14
    leftPadding: 16
    rightPadding: 16
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: 0
            to: banner.margin
            duration: 180
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 180
            easing.type: Easing.OutCubic
        }
    }

    background: Rectangle {
        objectName: "bannerCard"
        radius: 16
        color: "#1f2329"
        border.color: "#33ffffff"

        // The whole card takes the tap, its padding included: a press the card let through
        // would reach whatever lies under it, such as a sheet's dimmed area, which closes it.
        MouseArea {
            anchors.fill: parent
            onClicked: banner.tapped()
        }
    }

    contentItem: Item {
        implicitHeight: Math.max(icon.height, label.implicitHeight)

        LineIcon {
            id: icon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            name: "chatBubble"
            color: Theme.colors.accent
        }

        Label {
            id: label
            objectName: "bannerText"
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: banner.text
            color: "#ffffff"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
