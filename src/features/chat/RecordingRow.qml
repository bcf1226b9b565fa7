import QtQuick
import QtQuick.Controls
import Zelk

// What the composer shows instead of the text input while a voice message is recorded: the
// cancel button, a red dot, the recording line and the live waveform of the input level.
Item {
    id: row

    required property VoiceNoteRecorder voice

    implicitHeight: 42

    Row {
        id: leading
        anchors.left: parent.left
        anchors.leftMargin: 9
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Rectangle {
            id: cancelButton
            objectName: "cancelRecordingButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 12
            color: Qt.rgba(0xCB / 255, 0x5D / 255, 0x4D / 255, 0.1)

            LineIcon {
                anchors.centerIn: parent
                width: 16
                height: 16
                name: "close"
                color: "#CB5D4D"
            }

            ToolTip.text: "Сбросить запись"
            ToolTip.delay: 600
            ToolTip.visible: cancelHover.hovered

            HoverHandler {
                id: cancelHover
            }
            TapHandler {
                onTapped: row.voice.cancelAudioRecording()
            }
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 5
            color: "#CB5D4D"
        }

        Text {
            objectName: "recordingLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 126)
            text: row.voice.recordingLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
            color: Theme.colors.textSecondary
        }
    }

    RecordingWaveform {
        id: waveform
        objectName: "recordingWaveform"
        anchors.left: leading.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        height: 22
        level: row.voice.recordingLevel

        // The bars ripple through one full turn every 620 ms while the row is shown.
        NumberAnimation on phase {
            from: 0
            to: 2 * Math.PI
            duration: 620
            loops: Animation.Infinite
            running: waveform.visible
        }
    }
}
