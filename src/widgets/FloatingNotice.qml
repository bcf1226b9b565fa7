import QtQuick
import QtQuick.Controls
import Zelk

// A short message floating over the bottom of the screen. A plain message goes away by
// itself; one shown with an action stays, with the action and a close cross, until the user
// takes the action or closes it.
Rectangle {
    id: notice

    property int duration: 2000
    readonly property string actionText: action.text

    // The user took the action of the message shown.
    signal actionTriggered

    function show(message, actionText) {
        label.text = message
        action.text = actionText || ""
        visible = true
        if (action.text.length > 0)
            hideTimer.stop()
        else
            hideTimer.restart()
    }

    visible: false
    width: Math.min(parent ? parent.width - 32 : 0, row.implicitWidth + 32)
    height: Math.max(row.implicitHeight, label.implicitHeight) + 24
    radius: 14
    color: Theme.colors.textPrimary

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        Label {
            id: label
            objectName: "noticeText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, notice.parent
                            ? notice.parent.width - 64 - (action.visible ? action.width + closeButton.width + 16 : 0)
                            : 0)
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.colors.pageBackground
        }

        Button {
            id: action
            objectName: "noticeAction"
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            flat: true
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.ExtraBold
            contentItem: Text {
                text: action.text
                font: action.font
                color: Theme.colors.accent
                verticalAlignment: Text.AlignVCenter
            }
            background: Item {}
            onClicked: {
                notice.visible = false
                notice.actionTriggered()
            }
        }

        CircleIconButton {
            id: closeButton
            objectName: "noticeClose"
            anchors.verticalCenter: parent.verticalCenter
            visible: action.visible
            implicitWidth: 28
            implicitHeight: 28
            iconSize: 16
            iconName: "close"
            color: "transparent"
            iconColor: Theme.colors.pageBackground
            onClicked: notice.visible = false
        }
    }

    Timer {
        id: hideTimer
        interval: notice.duration
        onTriggered: notice.visible = false
    }
}
