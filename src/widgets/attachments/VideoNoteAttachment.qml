import QtQuick
import QtQuick.Controls
import QtMultimedia
import Zelk

// A round video note in its progress ring. A note on the web is downloaded first and always
// plays from a file; a tap plays or pauses, and from the very end starts over.
Column {
    id: view

    property var attachment
    property bool own: false
    property bool localAllowed: false
    property bool playWhenReady: false
    readonly property color ringColor: own ? "#D97F3B" : "#C98A57"
    readonly property string address: attachment
                                      ? AttachmentFormat.mediaSource(attachment, localAllowed)
                                      : ""
    property string errorText: ""
    readonly property bool ready: player.mediaStatus === MediaPlayer.LoadedMedia
                                  || player.mediaStatus === MediaPlayer.BufferedMedia
                                  || player.mediaStatus === MediaPlayer.EndOfMedia
    readonly property bool loading: noteSource.loading
                                    || (String(player.source) !== "" && !ready
                                        && errorText === "")
    readonly property bool playing: player.playbackState === MediaPlayer.PlayingState

    function toggle() {
        if (String(player.source) === "" || errorText !== "") {
            playWhenReady = true
            errorText = ""
            noteSource.prepare()
            return
        }
        if (playing) {
            player.pause()
            return
        }
        if (player.duration > 0 && player.position >= player.duration - 250)
            player.position = 0
        player.play()
    }

    spacing: 6
    Component.onCompleted: noteSource.prepare()

    VideoNoteSource {
        id: noteSource
        address: view.address
        fileName: view.attachment ? view.attachment.fileName : ""
        onStateChanged: {
            if (failed) {
                view.errorText = "Не удалось загрузить видео"
            } else if (String(localFile) !== "") {
                player.source = localFile
                if (view.playWhenReady)
                    player.play()
                view.playWhenReady = false
            }
        }
    }

    MediaPlayer {
        id: player
        videoOutput: output
        audioOutput: AudioOutput {}
        onErrorOccurred: (error, message) => {
            console.debug("Video playback failed:", message)
            view.errorText = "Не удалось загрузить видео"
        }
    }

    Item {
        width: 220
        height: 220

        RoundedClip {
            anchors.centerIn: parent
            width: 208
            height: 208
            radius: width / 2

            Rectangle {
                anchors.fill: parent
                color: Theme.colors.mediaPlaceholder
            }
            VideoOutput {
                id: output
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectCrop
            }
        }
        // Over the picture, so the rounding's corners never cover the ring.
        VideoNoteProgressRing {
            anchors.fill: parent
            color: view.ringColor
            tinted: false
            progress: view.ready ? Math.max(0, Math.min(1, player.position
                                                             / Math.max(1, player.duration)))
                                 : 0
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: view.loading
            visible: running
        }
        Rectangle {
            anchors.centerIn: parent
            width: 56
            height: 56
            radius: 28
            visible: !view.loading && (view.errorText !== "" || !view.playing)
            color: "white"

            LineIcon {
                anchors.centerIn: parent
                width: 30
                height: 30
                name: view.errorText !== "" ? "error" : "play"
                color: view.errorText !== "" ? Theme.colors.danger : view.ringColor
            }
        }
        TapHandler {
            onTapped: view.toggle()
        }
    }

    Label {
        width: 220
        horizontalAlignment: Text.AlignHCenter
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: view.errorText !== "" ? Theme.colors.danger : Theme.colors.textSecondary
        text: {
            if (view.errorText !== "")
                return view.errorText
            const line = AttachmentFormat.joinParts([
                view.attachment ? AttachmentFormat.sizeText(view.attachment.sizeBytes) : "",
                view.attachment && view.attachment.durationSec >= 1
                    ? AttachmentFormat.formatDuration(view.attachment.durationSec) : ""])
            return line !== "" ? line : "Видео-сообщение"
        }
    }
}
