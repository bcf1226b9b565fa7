import QtQuick
import QtQuick.Controls
import Zelk

// A short message floating over the bottom of the screen that goes away by itself.
Rectangle {
    id: notice

    property int duration: 2000

    function show(message) {
        label.text = message
        visible = true
        hideTimer.restart()
    }

    visible: false
    width: Math.min(parent ? parent.width - 32 : 0, label.implicitWidth + 32)
    height: label.implicitHeight + 24
    radius: 14
    color: Theme.colors.textPrimary

    Label {
        id: label
        objectName: "noticeText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, notice.parent ? notice.parent.width - 64 : 0)
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: Theme.colors.pageBackground
    }

    Timer {
        id: hideTimer
        interval: notice.duration
        onTriggered: notice.visible = false
    }
}
