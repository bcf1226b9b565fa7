import QtQuick
import QtQuick.Controls
import Zelk

// One conversation of the share screen: initials, name, kind, and an arrow (a spinner while
// a share is being sent).
ItemDelegate {
    id: row

    required property ShareTargetController controller
    required property string kind
    required property string label
    property bool showsDivider

    readonly property bool isGroup: kind === "group"

    height: 68
    leftPadding: 16
    rightPadding: 16
    enabled: !controller.sending.busy

    background: Rectangle {
        color: row.down || row.hovered ? Theme.colors.surfaceMuted : "transparent"

        Rectangle {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 72
            height: 1
            visible: row.showsDivider
            color: Theme.colors.border
        }
    }

    contentItem: Item {
        Rectangle {
            id: avatar
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 42
            height: 42
            radius: width / 2
            color: row.isGroup ? Theme.colors.accent : Theme.colors.online

            Label {
                anchors.centerIn: parent
                text: row.controller.initials(row.label)
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                color: "#ffffff"
            }
        }

        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 14
            anchors.right: trailing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Label {
                width: parent.width
                text: row.label
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.colors.textPrimary
            }
            Label {
                width: parent.width
                text: row.isGroup ? "Группа" : "Личный чат"
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.textSecondary
            }
        }

        Item {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24

            LineIcon {
                anchors.fill: parent
                visible: !row.controller.sending.busy
                name: "send"
                color: Theme.colors.textSecondary
            }
            BusyIndicator {
                anchors.fill: parent
                visible: row.controller.sending.busy
                running: visible
            }
        }
    }
}
