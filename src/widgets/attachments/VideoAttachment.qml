import QtQuick
import QtQuick.Controls
import QtMultimedia
import Zelk

// A video played inline, looping, streamed from the web or read from this computer. It is
// prepared as soon as it is shown; a tap plays or pauses, and from the very end starts over.
Column {
    id: view

    property var attachment
    property bool localAllowed: false
    property bool compact: false
    readonly property string source: attachment
                                     ? AttachmentFormat.mediaSource(attachment, localAllowed)
                                     : ""
    property string errorText: ""
    readonly property bool ready: player.mediaStatus === MediaPlayer.LoadedMedia
                                  || player.mediaStatus === MediaPlayer.BufferedMedia
                                  || player.mediaStatus === MediaPlayer.BufferingMedia
                                  || player.mediaStatus === MediaPlayer.EndOfMedia
    readonly property bool loading: source !== "" && errorText === "" && !ready
    readonly property bool playing: player.playbackState === MediaPlayer.PlayingState
    readonly property real frameWidth: compact ? 180 : 280
    readonly property real ratio: {
        const size = player.metaData.value(MediaMetaData.Resolution)
        if (!ready || !size || size.height <= 0)
            return compact ? 1.6 : 16 / 9
        return Math.max(0.6, Math.min(2.2, size.width / size.height))
    }

    function prepare() {
        if (source === "")
            return
        errorText = ""
        player.source = source
    }

    function toggle() {
        if (String(player.source) === "" || errorText !== "")
            prepare()
        if (playing) {
            player.pause()
            return
        }
        if (player.duration > 0 && player.position >= player.duration - 250)
            player.position = 0
        player.play()
    }

    spacing: 6
    Component.onCompleted: prepare()

    MediaPlayer {
        id: player
        loops: MediaPlayer.Infinite
        videoOutput: output
        audioOutput: AudioOutput {}
        onErrorOccurred: (error, message) => {
            console.debug("Video attachment playback failed:", message)
            view.errorText = "Не удалось загрузить видео"
        }
    }

    RoundedClip {
        width: view.frameWidth
        height: Math.max(view.compact ? 110 : 150,
                         Math.min(view.compact ? 180 : 260, view.frameWidth / view.ratio))
        radius: 16

        Rectangle {
            anchors.fill: parent
            color: Theme.colors.mediaPlaceholder
        }
        VideoOutput {
            id: output
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectCrop
            visible: view.ready
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: view.loading
            visible: running
            palette.dark: "white"
        }
        Rectangle {
            anchors.centerIn: parent
            width: 52
            height: 52
            radius: 26
            visible: view.errorText !== "" || !view.playing
            color: view.errorText !== "" ? Qt.rgba(0, 0, 0, 0.48) : Qt.rgba(0, 0, 0, 0.46)

            LineIcon {
                anchors.centerIn: parent
                width: 28
                height: 28
                name: view.errorText !== "" ? "error" : "play"
                color: "white"
            }
        }
        TapHandler {
            onTapped: view.toggle()
        }
    }

    Label {
        width: view.frameWidth
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: view.errorText !== "" ? Theme.colors.danger : Theme.colors.textSecondary
        text: {
            if (view.errorText !== "")
                return view.errorText
            const seconds = view.attachment && view.attachment.durationSec >= 1
                          ? view.attachment.durationSec
                          : (view.ready ? Math.floor(player.duration / 1000) : 0)
            const duration = AttachmentFormat.formatDuration(seconds)
            const line = AttachmentFormat.joinParts([
                view.attachment ? AttachmentFormat.sizeText(view.attachment.sizeBytes) : "",
                duration === "0:00" ? "" : duration])
            return line !== "" ? line : "Видео"
        }
    }
}
