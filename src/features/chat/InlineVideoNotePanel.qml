import QtQuick
import QtQuick.Controls
import QtMultimedia
import Zelk

// The panel above the composer while a video note is prepared, recorded or waits as a draft:
// the round picture in its ring on the left (live camera, the looping draft, or an icon), and
// on the right the state, the clock and, for a draft, delete, retake and send.
Rectangle {
    id: panel

    required property VideoNoteRecorder notes
    readonly property bool recording: notes.isRecordingVideoNote
    readonly property bool sending: notes.isSendingVideoNote
    readonly property color ringColor: notes.hasDraft ? Theme.colors.accent : "#CB5D4D"

    implicitHeight: 148 + 2 * 12
    color: Theme.colors.surface
    border.color: Theme.colors.border
    border.width: 1

    Component.onCompleted: notes.showLivePicture(livePicture)
    // The player lets go of its picture before either goes: GStreamer still feeding a
    // picture that is being destroyed corrupts memory.
    Component.onDestruction: {
        notes.showLivePicture(null)
        draftPlayer.stop()
        draftPlayer.videoOutput = null
    }

    Item {
        id: circle
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 148
        height: 148

        RoundedClip {
            id: picture
            anchors.centerIn: parent
            width: 136
            height: 136
            radius: width / 2

            Rectangle {
                anchors.fill: parent
                color: Theme.colors.mediaPlaceholder
            }

            VideoOutput {
                id: livePicture
                objectName: "livePicture"
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectCrop
                visible: panel.recording && panel.notes.isCameraInitialized
            }

            VideoOutput {
                id: draftPicture
                objectName: "draftPicture"
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectCrop
                visible: panel.notes.hasDraft && !livePicture.visible
            }

            LineIcon {
                anchors.centerIn: parent
                width: 40
                height: 40
                name: "videocam"
                color: Theme.colors.textSecondary
                visible: !livePicture.visible && !draftPicture.visible
                         && !panel.notes.isPreparingVideoNote
            }

            Rectangle {
                objectName: "preparingVeil"
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.55)
                visible: panel.notes.isPreparingVideoNote

                BusyIndicator {
                    anchors.centerIn: parent
                    width: 48
                    height: 48
                    running: parent.visible
                    palette.dark: "white"
                }
            }
        }

        // Over the picture, so the rounding's corners never cover the ring.
        VideoNoteProgressRing {
            id: ring
            objectName: "videoNoteRing"
            anchors.fill: parent
            color: panel.ringColor
            tinted: false
            progress: panel.recording ? 0.25 : 1

            RotationAnimation on rotation {
                from: 0
                to: 360
                duration: 1200
                loops: Animation.Infinite
                running: panel.recording
                onStopped: ring.rotation = 0
            }
        }
    }

    // The draft loops in the circle for as long as it is there.
    MediaPlayer {
        id: draftPlayer
        objectName: "draftPlayer"
        source: panel.notes.draftUrl
        loops: MediaPlayer.Infinite
        videoOutput: draftPicture
        audioOutput: AudioOutput {}
        onSourceChanged: {
            if (String(draftPlayer.source) !== "")
                draftPlayer.play()
        }
    }

    Column {
        anchors.left: circle.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            objectName: "videoNoteTitle"
            width: parent.width
            text: panel.notes.panelTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Bold
            color: Theme.colors.textPrimary
        }

        Text {
            objectName: "videoNoteSubtitle"
            width: parent.width
            text: panel.notes.panelSubtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.colors.textSecondary
        }

        Item {
            width: 1
            height: 4
        }

        Row {
            visible: panel.notes.hasDraft
            spacing: 8

            InlineVideoAction {
                objectName: "deleteVideoNote"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "close"
                label: "Удалить"
                enabled: !panel.sending
                onClicked: panel.notes.discardVideoNoteDraft()
            }

            InlineVideoAction {
                objectName: "retakeVideoNote"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "refresh"
                label: "Переснять"
                enabled: !panel.sending
                onClicked: panel.notes.retakeVideoNoteDraft()
            }

            Rectangle {
                id: sendButton
                objectName: "sendVideoNote"
                anchors.verticalCenter: parent.verticalCenter
                width: sendRow.implicitWidth + 28
                height: 38
                radius: 19
                color: panel.sending ? Theme.colors.surfaceMuted : Theme.colors.accent

                Row {
                    id: sendRow
                    anchors.centerIn: parent
                    spacing: 8

                    BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        visible: panel.sending
                        running: visible
                        palette.dark: "white"
                    }
                    LineIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        visible: !panel.sending
                        name: "send"
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: panel.sending ? "Отправка..." : "Отправить"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "white"
                    }
                }

                TapHandler {
                    enabled: !panel.sending
                    onTapped: panel.notes.sendVideoNoteDraft()
                }
            }
        }

        Row {
            visible: !panel.notes.hasDraft
            spacing: 8

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: "#CB5D4D"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Запись без полноэкранной камеры"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.textSecondary
            }
        }
    }
}
