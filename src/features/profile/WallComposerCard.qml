import QtQuick
import QtQuick.Controls
import Zelk

// The wall's composer: the emoji strip when open, the avatar beside the text (or, while a voice
// post records, the conversation's recording row in its place), and the row of file, emoji,
// voice and video buttons with the publish button.
ZelkCard {
    id: card

    required property ProfileController profile
    readonly property ProfileWall wall: profile.wall
    readonly property bool compact: width < 390
    readonly property bool busy: wall.wallSending
    readonly property bool recording: wall.voice.isActive
    readonly property bool hasRoom: wall.wallRoomId.length > 0

    // Replaces the selection (or adds at the end) and puts the caret after the emoji.
    function insertWallEmoji(emoji) {
        const start = input.selectionStart
        const end = input.selectionEnd
        const valid = input.activeFocus || start !== end || input.cursorPosition > 0
        if (valid && start !== end)
            input.remove(start, end)
        const at = valid ? input.cursorPosition : input.length
        input.insert(at, emoji)
        input.cursorPosition = at + emoji.length
    }

    implicitHeight: content.implicitHeight + 32
    radius: 24

    Column {
        id: content
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        Flow {
            objectName: "wallEmojiStrip"
            width: parent.width
            visible: card.wall.wallEmojiStripOpen
            spacing: 6

            Repeater {
                model: ["🔥", "✅", "😂", "😍", "👍", "🙏", "🎉", "💬"]
                ToolButton {
                    required property string modelData
                    text: modelData
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    focusPolicy: Qt.NoFocus
                    onClicked: card.insertWallEmoji(modelData)
                }
            }
        }

        Row {
            width: parent.width
            spacing: 12

            ChatAvatar {
                width: 44
                height: 44
                imageUrl: card.profile.avatarUrl
                initials: card.profile.initials
                seedColor: "#F27A3A"
            }

            // The field keeps its height while the recording row stands in for it, so the posts
            // under the composer stay where they are.
            Item {
                width: parent.width - 56
                height: Math.min(Math.max(input.implicitHeight,
                                          (card.compact ? 2 : 4) * 22 + 20), 4 * 22 + 20)

                ScrollView {
                    anchors.fill: parent
                    visible: !card.recording

                    TextArea {
                        id: input
                        objectName: "wallComposerInput"
                        placeholderText: "Что у вас нового?"
                        wrapMode: TextEdit.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        color: Theme.colors.textPrimary
                        placeholderTextColor: Theme.colors.textSecondary
                        text: card.wall.composerText
                        onTextChanged: card.wall.composerText = text
                        background: Rectangle {
                            radius: 16
                            color: Theme.colors.inputFill
                        }
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    visible: card.recording
                    radius: 16
                    color: Theme.colors.inputFill

                    Loader {
                        objectName: "wallRecordingRow"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        active: card.recording
                        sourceComponent: RecordingRow {
                            voice: card.wall.voice
                        }
                    }
                }
            }
        }

        WallComposerActions {
            width: parent.width
            compact: card.compact
            busy: card.busy
            recording: card.recording
            hasRoom: card.hasRoom
            onFileRequested: card.wall.pickAndSendWallAttachment()
            onEmojiRequested: card.wall.toggleWallEmojiStrip()
            onVoiceRequested: card.wall.toggleWallAudioRecording()
            onVideoRequested: card.wall.recordWallVideo()
            onPublishRequested: card.wall.sendWallPost()
        }
    }
}
