import QtQuick
import QtQuick.Controls
import Zelk

// The composer's buttons: file, emoji, voice, video and publish. When compact, the four
// tools spread over one row and the publish button takes the full width under them.
Item {
    id: actions

    property bool compact
    property bool busy
    property bool recording
    property bool hasRoom

    signal fileRequested
    signal emojiRequested
    signal voiceRequested
    signal videoRequested
    signal publishRequested

    implicitHeight: compact ? tools.height + 10 + 52 : Math.max(tools.height, publish.height)

    Row {
        id: tools
        width: actions.compact ? actions.width : implicitWidth
        spacing: actions.compact ? (width - 4 * 44) / 3 : 14

        IconToolButton {
            objectName: "wallFileButton"
            iconName: "attach"
            tooltip: "Файл"
            enabled: !actions.busy && !actions.recording && actions.hasRoom
            onClicked: actions.fileRequested()
        }
        IconToolButton {
            objectName: "wallEmojiButton"
            iconName: "emoji"
            tooltip: "Смайлики"
            enabled: !actions.busy && !actions.recording
            onClicked: actions.emojiRequested()
        }
        IconToolButton {
            objectName: "wallVoiceButton"
            iconName: actions.recording ? "stop" : "mic"
            iconColor: actions.recording ? Theme.colors.danger : Theme.colors.textPrimary
            tooltip: actions.recording ? "Остановить запись" : "Голосовое"
            enabled: !actions.busy && actions.hasRoom
            onClicked: actions.voiceRequested()
        }
        IconToolButton {
            objectName: "wallVideoButton"
            iconName: "videocam"
            tooltip: "Видео"
            enabled: !actions.busy && !actions.recording && actions.hasRoom
            onClicked: actions.videoRequested()
        }
    }

    Button {
        id: publish
        objectName: "wallPublishButton"
        anchors.right: parent.right
        y: actions.compact ? tools.height + 10 : (actions.height - height) / 2
        width: actions.compact ? actions.width : implicitWidth
        height: actions.compact ? 52 : 44
        leftPadding: 22
        rightPadding: 22
        enabled: !actions.busy && !actions.recording && actions.hasRoom
        text: actions.compact ? "Публиковать" : "Опубликовать"
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.ExtraBold
        onClicked: actions.publishRequested()

        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            Text {
                id: label
                anchors.centerIn: parent
                visible: !actions.busy
                text: publish.text
                font: publish.font
                color: "#FFFFFF"
            }
            BusyIndicator {
                anchors.centerIn: parent
                width: 26
                height: 26
                visible: actions.busy
                running: visible
                palette.dark: "#FFFFFF"
            }
        }
        background: Rectangle {
            radius: 16
            color: Theme.colors.accent
            opacity: publish.enabled || actions.busy ? 1 : 0.5
        }
    }
}
