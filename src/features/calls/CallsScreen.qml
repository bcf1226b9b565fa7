import QtQuick
import QtQuick.Controls
import Zelk

// Calls are not offered yet: a fixed light page saying so, with the way back to the inbox.
Rectangle {
    id: screen

    readonly property color accent: "#CF5A37"

    color: "#FBF7F1"

    Row {
        id: header
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 8

        ZelkBackButton {
            objectName: "backButton"
            color: screen.accent
            onTapped: AppContext.appRouter.go("/chats")
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "Звонки"
            font.family: Theme.fontFamily
            font.pixelSize: 31
            font.weight: Font.Black
            color: "#2F2925"
        }
    }

    Rectangle {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: header.height / 2
        width: Math.min(parent.width - 48, 420)
        height: content.implicitHeight + 56
        radius: 24
        color: "white"
        border.width: 1
        border.color: "#E5D3C4"

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width - 56
            spacing: 14

            LineIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 42
                height: 42
                name: "phone"
                color: screen.accent
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Звонки пока в планах"
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.weight: Font.Black
                color: "#2F2925"
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "В ближайшем будущем они, возможно, появятся. Пока проверяем целесообразность и финансовые риски."
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: "#94877B"
            }
        }
    }
}
