import QtQuick
import Zelk

// The day above the first message of that day: a thin line, the day, a thin line.
Item {
    id: divider

    property string text

    implicitHeight: label.implicitHeight + 12

    Rectangle {
        anchors.left: parent.left
        anchors.right: label.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        height: 1
        color: Theme.colors.border
    }
    Text {
        id: label
        objectName: "dayDividerText"
        anchors.centerIn: parent
        text: divider.text
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Theme.colors.textSecondary
    }
    Rectangle {
        anchors.left: label.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 1
        color: Theme.colors.border
    }
}
