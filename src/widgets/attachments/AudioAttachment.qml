import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// A voice message or audio file: the play button, a bar waveform, the position and the
// length. In the light theme a slider seeks; in the dark theme the waveform itself does.
Rectangle {
    id: view

    property var attachment
    property bool own: false
    property bool localAllowed: false
    readonly property bool dark: Theme.dark
    readonly property color accent: own ? "#D97F3B" : "#C98A57"
    readonly property var lightBars: [12, 18, 14, 22, 15, 17, 13, 21, 16, 19, 14, 23, 18, 13, 16,
                                      20, 15, 18]
    readonly property var darkBars: [14, 20, 16, 24, 18, 13, 10, 15, 18, 16, 22, 28, 17, 9, 7, 10,
                                     8, 12, 26, 21, 24, 18, 30, 19, 16, 21, 28, 18]
    readonly property color cardColor: dark ? (own ? "#7660F2" : "#242332") : Theme.colors.surface
    readonly property color buttonColor: dark ? (own ? "#9187F4" : "#735CF2") : accent
    readonly property color textColor: dark ? (own ? "#E4E1FF" : "#A9A7B6")
                                            : Theme.colors.textSecondary
    property real draggedPosition: -1

    implicitWidth: dark ? Math.max(250, Math.min(320, content.implicitWidth + 24))
                        : Math.min(320, content.implicitWidth + 24)
    implicitHeight: content.implicitHeight + 20
    radius: 18
    color: cardColor
    border.color: dark ? (own ? "#7660F2" : "#464557") : Theme.colors.border
    border.width: 1

    AudioAttachmentPlayer {
        id: playback
        attachment: view.attachment
        localAllowed: view.localAllowed
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 10
        spacing: 12

        Rectangle {
            Layout.preferredWidth: view.dark ? 58 : 54
            Layout.preferredHeight: Layout.preferredWidth
            radius: width / 2
            color: view.buttonColor

            BusyIndicator {
                anchors.centerIn: parent
                width: 30
                height: 30
                running: playback.preparing && !playback.playing
                visible: running
            }
            LineIcon {
                anchors.centerIn: parent
                width: 26
                height: 26
                visible: !(playback.preparing && !playback.playing)
                name: playback.playing ? "pause" : "play"
                color: "white"
            }
            TapHandler {
                onTapped: playback.togglePlayback()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Item {
                id: wave
                Layout.fillWidth: true
                Layout.preferredWidth: view.dark ? 28 * 6 : 18 * 8
                Layout.preferredHeight: view.dark ? 38 : 24
                readonly property var bars: view.dark ? view.darkBars : view.lightBars
                readonly property int lastPlayed: Math.floor(playback.progress
                                                             * (bars.length - 1))

                Row {
                    anchors.bottom: parent.bottom
                    spacing: (wave.width - wave.bars.length * (view.dark ? 4 : 6))
                             / Math.max(1, wave.bars.length - 1)

                    Repeater {
                        model: wave.bars

                        Rectangle {
                            required property int index
                            required property int modelData
                            anchors.bottom: parent.bottom
                            width: view.dark ? 4 : 6
                            height: modelData
                            radius: width / 2
                            color: {
                                const played = index <= wave.lastPlayed
                                if (!view.dark)
                                    return Qt.rgba(view.accent.r, view.accent.g, view.accent.b, played ? 0.86 : 0.72)
                                if (view.own)
                                    return Qt.rgba(1, 1, 1, played ? 0.94 : 0.34)
                                return played ? "#7660F2" : "#696776"
                            }
                        }
                    }
                }

                // Dark theme: a touch or a drag on the wave seeks.
                MouseArea {
                    anchors.fill: parent
                    enabled: view.dark && playback.seekable
                    onPressed: mouse => playback.seekFromWaveOffset(playback.effectiveDuration,
                                                                    mouse.x, width)
                    onPositionChanged: mouse => playback.seekFromWaveOffset(
                                           playback.effectiveDuration, mouse.x, width)
                }
            }

            Slider {
                id: slider
                Layout.fillWidth: true
                visible: !view.dark
                enabled: playback.seekable
                from: 0
                to: playback.seekable ? playback.effectiveDuration : 1
                value: !playback.seekable ? 0
                       : pressed && view.draggedPosition >= 0 ? view.draggedPosition
                       : Math.min(playback.position, playback.effectiveDuration)
                onMoved: view.draggedPosition = value
                onPressedChanged: {
                    if (!pressed && view.draggedPosition >= 0) {
                        playback.seekTo(Math.round(view.draggedPosition))
                        view.draggedPosition = -1
                    }
                }

                // A 4-point track, played part in the accent, and a 14-point thumb.
                background: Rectangle {
                    x: slider.leftPadding
                    y: slider.topPadding + (slider.availableHeight - height) / 2
                    width: slider.availableWidth
                    height: 4
                    radius: 2
                    color: Qt.alpha(view.accent, 0.24)

                    Rectangle {
                        width: slider.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: view.accent
                    }
                }
                handle: Rectangle {
                    x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                    y: slider.topPadding + (slider.availableHeight - height) / 2
                    width: 14
                    height: 14
                    radius: 7
                    color: view.accent
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: playback.description
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: view.dark ? 14 : 12
                    font.weight: Font.DemiBold
                    color: view.textColor
                }
                Label {
                    text: playback.timeText
                    font.family: Theme.fontFamily
                    font.pixelSize: view.dark ? 14 : 12
                    font.weight: Font.Bold
                    color: view.textColor
                }
            }
        }
    }
}
