import QtQuick
import QtQuick.Controls
import Zelk

// The conversation's header: back, the room's picture with its status dot, name and status
// line (a tap opens the person's profile or the group's sheet), and the call buttons, which
// are not available yet.
Item {
    id: bar

    required property ChatRoomHeader header

    signal backRequested

    implicitHeight: 92

    ZelkBackButton {
        id: back
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        onTapped: bar.backRequested()

        ToolTip.text: "Назад"
        ToolTip.visible: backHover.hovered
        ToolTip.delay: 600

        HoverHandler {
            id: backHover
        }
    }

    Item {
        id: identity
        objectName: "headerIdentity"
        anchors.left: back.right
        anchors.leftMargin: 4
        anchors.right: actions.left
        anchors.rightMargin: 8
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Rectangle {
            id: picture
            objectName: "headerAvatar"
            anchors.verticalCenter: parent.verticalCenter
            width: 58
            height: 58
            radius: 29
            color: "#E0733A"

            ChatAvatar {
                anchors.fill: parent
                imageUrl: bar.header.avatarUrl
                initials: bar.header.initials
                seedColor: "#E0733A"
            }

            Rectangle {
                objectName: "statusDot"
                visible: !bar.header.isGroup
                x: parent.width - width - 1
                y: parent.height - height - 1
                width: 13
                height: 13
                radius: 6.5
                color: bar.header.online ? Theme.colors.online : Theme.colors.textSecondary
                border.width: 2
                border.color: Theme.colors.pageBackground
            }
        }

        Column {
            anchors.left: picture.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "headerTitle"
                width: parent.width
                text: bar.header.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 19
                font.weight: Font.ExtraBold
                color: Theme.colors.textPrimary
            }
            Text {
                objectName: "headerSubtitle"
                width: parent.width
                text: bar.header.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: bar.header.online && !bar.header.isGroup ? Theme.colors.online
                                                               : Theme.colors.textSecondary
            }
        }

        Accessible.role: Accessible.Button
        Accessible.name: "Сведения о чате"
        Accessible.onPressAction: if (bar.header.canAct) bar.header.activate()

        TapHandler {
            enabled: bar.header.canAct
            onTapped: bar.header.activate()
        }
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        CircleIconButton {
            objectName: "callButton"
            Accessible.name: "Позвонить"
            enabled: false
            iconName: "phone"
            color: "transparent"
            iconColor: Theme.colors.textSecondary
        }
        CircleIconButton {
            objectName: "videoCallButton"
            Accessible.name: "Видеозвонок"
            enabled: false
            iconName: "videocam"
            color: "transparent"
            iconColor: Theme.colors.textSecondary
        }
        CircleIconButton {
            objectName: "moreButton"
            Accessible.name: "Ещё"
            iconName: "more"
            color: "transparent"
            iconColor: Theme.colors.textSecondary
            onClicked: bar.header.activate()
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.colors.border
    }
}
