import QtQuick
import QtQuick.Controls
import Zelk

// The input bar under a conversation: the message being answered or edited, the quick emoji
// strip when open, and one row with the attachment buttons, the text input with its emoji
// button, the voice and video-note buttons and the send button. It owns no message logic:
// its only own state is whether the emoji strip is open. A button shows only when its action
// is offered (the `can…` flags) and no text is typed; Enter sends, Shift+Enter breaks the line.
Rectangle {
    id: bar

    required property ChatComposer composer
    // Actions offered by the conversation; their buttons stay hidden until then.
    property bool canPickFiles
    property bool canPickMedia
    property bool canRecordVoice
    property bool canRecordVideoNote
    // A voice message is being prepared or recorded: the recording row replaces the input.
    property bool recording
    // Draws the recording row (cancel, red dot, label, waveform) while `recording`.
    property Component recordingDelegate: null
    // Offered Ctrl+V first; returns true when it took the paste (a picture), otherwise the
    // input pastes text.
    property var pasteHandler: null

    signal sendRequested
    // Up in the empty input: the user wants to edit their last message.
    signal lastMessageEditRequested
    signal pickFilesRequested
    signal pickMediaRequested
    signal voiceRecordingToggled
    signal videoNoteRequested
    signal inlineVideoNoteStarted
    signal inlineVideoNoteEnded
    signal inlineVideoNoteCancelled

    property bool emojiStripOpen: false
    readonly property bool hasText: composer.text.trim().length > 0
    readonly property bool actionsShown: !hasText || recording
    readonly property bool showsReference: composer.isEditing || composer.isReplying
    readonly property real lineCount: Math.max(1, Math.min(3, input.lineCount))

    function focusInput() {
        input.forceActiveFocus()
    }

    // Puts `emoji` in place of the selection (or at the end when there is none) and the
    // cursor right after it.
    function insertEmoji(emoji) {
        let start = input.selectionStart
        let end = input.selectionEnd
        if (start < 0 || end < 0) {
            start = input.length
            end = input.length
        }
        input.remove(start, end)
        input.insert(start, emoji)
        input.cursorPosition = start + emoji.length
    }

    function toggleEmojiStrip() {
        if (!composer.isSending && !recording)
            emojiStripOpen = !emojiStripOpen
    }

    function send() {
        if (!composer.isSending && hasText)
            sendRequested()
    }

    // Another conversation's composer: its own text, and nothing left open of the one before.
    onComposerChanged: {
        emojiStripOpen = false
        input.text = composer.text
        input.cursorPosition = input.length
    }

    implicitHeight: column.implicitHeight + 16
    color: Qt.alpha(Theme.colors.pageBackground, 0.96)

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Theme.colors.border
    }

    Connections {
        target: bar.composer
        // The conversation emptied the input, or put an edited message's text into it.
        function onTextChanged() {
            if (input.text === bar.composer.text)
                return
            input.text = bar.composer.text
            input.cursorPosition = input.length
        }
    }

    Column {
        id: column
        x: 12
        y: 8
        width: parent.width - 24

        ComposerReferencePreview {
            objectName: "composerReference"
            visible: bar.showsReference
            width: parent.width
            reference: bar.composer.isEditing ? bar.composer.editingMessage
                                              : bar.composer.replyingTo
            editing: bar.composer.isEditing
            onDismissed: {
                if (bar.composer.isEditing)
                    bar.composer.cancelEditing()
                else
                    bar.composer.dismissReply()
            }
        }
        Item { visible: bar.showsReference; width: 1; height: 10 }

        EmojiStrip {
            objectName: "emojiStrip"
            visible: bar.emojiStripOpen && !bar.recording
            width: parent.width
            onPicked: emoji => bar.insertEmoji(emoji)
        }
        Item { visible: bar.emojiStripOpen && !bar.recording; width: 1; height: 8 }

        Row {
            id: mainRow
            width: parent.width
            height: inputBox.height

            ComposerActionSlot {
                id: fileSlot
                objectName: "fileSlot"
                anchors.bottom: parent.bottom
                shown: bar.actionsShown && bar.canPickFiles
                ComposerActionButton {
                    iconName: "attach"
                    label: "Файл"
                    inert: bar.composer.isSending
                    onTapped: bar.pickFilesRequested()
                }
            }
            ComposerActionSlot {
                id: mediaSlot
                objectName: "mediaSlot"
                anchors.bottom: parent.bottom
                shown: bar.actionsShown && bar.canPickMedia
                ComposerActionButton {
                    iconName: "photo"
                    label: "Фото и видео"
                    inert: bar.composer.isSending
                    onTapped: bar.pickMediaRequested()
                }
            }

            Rectangle {
                id: inputBox
                objectName: "inputBox"
                width: mainRow.width - fileSlot.width - mediaSlot.width - voiceSlot.width
                       - videoNoteSlot.width - sendSlot.width
                height: bar.recording ? 42 : 42 + 22 * (bar.lineCount - 1)
                radius: 22
                color: Theme.dark ? Theme.colors.surfaceMuted : Qt.rgba(1, 1, 1, 0.92)
                border.width: 1.2
                border.color: Theme.colors.border

                Behavior on height {
                    NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                }

                Flickable {
                    id: inputFlick
                    visible: !bar.recording
                    anchors.left: parent.left
                    anchors.right: emojiButton.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    contentWidth: width
                    contentHeight: input.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    TextArea.flickable: TextArea {
                        id: input
                        objectName: "composerInput"
                        Accessible.name: "Сообщение"
                        focus: true
                        placeholderText: "Сообщение"
                        placeholderTextColor: Theme.colors.textSecondary
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        leftPadding: 18
                        rightPadding: 0
                        topPadding: 11
                        bottomPadding: 11
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        color: Theme.colors.textPrimary
                        selectionColor: Qt.alpha(Theme.colors.accent, 0.35)
                        selectedTextColor: Theme.colors.textPrimary
                        background: null
                        EnterKey.type: Qt.EnterKeySend
                        // A kept draft goes on where it was left: the caret at its end.
                        Component.onCompleted: {
                            text = bar.composer.text
                            cursorPosition = length
                        }
                        onTextChanged: {
                            if (bar.composer.text !== text)
                                bar.composer.text = text
                        }
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_Up && text.length === 0) {
                                event.accepted = true
                                bar.lastMessageEditRequested()
                                return
                            }
                            if (event.matches(StandardKey.Paste)) {
                                event.accepted = bar.pasteHandler !== null && bar.pasteHandler()
                                return
                            }
                            if (event.key !== Qt.Key_Return
                                || (event.modifiers & Qt.ShiftModifier))
                                return
                            event.accepted = true
                            bar.send()
                        }
                    }
                }

                Loader {
                    objectName: "recordingRow"
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    active: bar.recording && bar.recordingDelegate !== null
                    sourceComponent: bar.recordingDelegate
                }

                Item {
                    id: emojiButton
                    objectName: "emojiButton"
                    Accessible.role: Accessible.Button
                    Accessible.name: "Эмодзи"
                    Accessible.onPressAction: bar.toggleEmojiStrip()
                    anchors.right: parent.right
                    anchors.rightMargin: bar.actionsShown ? 6 : 14
                    anchors.bottom: parent.bottom
                    width: 34
                    height: 42
                    visible: !bar.recording

                    Rectangle {
                        anchors.centerIn: parent
                        width: 30
                        height: 30
                        radius: 15
                        color: bar.emojiStripOpen ? Qt.rgba(0xE5 / 255, 0x9A / 255, 0x58 / 255, 0.14)
                                                  : "transparent"
                    }
                    LineIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        name: "emoji"
                        color: bar.emojiStripOpen ? "#D87738" : "#9B8D82"
                    }
                    ToolTip.text: "Emoji"
                    ToolTip.delay: 600
                    ToolTip.visible: emojiHover.hovered

                    HoverHandler {
                        id: emojiHover
                    }
                    TapHandler {
                        onTapped: bar.toggleEmojiStrip()
                    }
                }
            }

            ComposerActionSlot {
                id: voiceSlot
                objectName: "voiceSlot"
                anchors.bottom: parent.bottom
                shown: bar.actionsShown && bar.canRecordVoice
                ComposerActionButton {
                    iconName: bar.recording ? "stop" : "mic"
                    iconColor: bar.recording ? "#CB5D4D" : "#7F7066"
                    label: bar.recording ? "Остановить запись" : "Голосовое"
                    inert: bar.composer.isSending
                    onTapped: bar.voiceRecordingToggled()
                }
            }
            ComposerActionSlot {
                id: videoNoteSlot
                objectName: "videoNoteSlot"
                anchors.bottom: parent.bottom
                shown: bar.actionsShown && bar.canRecordVideoNote
                ComposerActionButton {
                    iconName: "videocam"
                    label: "Видео-сообщение"
                    hasPressActions: true
                    inert: bar.composer.isSending || bar.recording
                    onTapped: bar.videoNoteRequested()
                    onPressStarted: bar.inlineVideoNoteStarted()
                    onPressEnded: bar.inlineVideoNoteEnded()
                    onPressCancelled: bar.inlineVideoNoteCancelled()
                }
            }

            Item {
                id: sendSlot
                objectName: "sendSlot"
                anchors.bottom: parent.bottom
                readonly property bool shown: bar.hasText || bar.composer.isSending
                width: shown ? 44 : 0
                height: 42
                opacity: shown ? 1 : 0
                enabled: shown
                clip: true

                Behavior on width {
                    NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                }
                Behavior on opacity {
                    NumberAnimation { duration: 140 }
                }

                Rectangle {
                    objectName: "sendButton"
                    Accessible.role: Accessible.Button
                    Accessible.name: "Отправить"
                    Accessible.onPressAction: bar.send()
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    radius: 12
                    color: bar.composer.isSending ? Theme.colors.surfaceMuted : Theme.colors.accent

                    ProgressArc {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        visible: bar.composer.isSending
                        color: "white"
                    }
                    LineIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        visible: !bar.composer.isSending
                        name: bar.composer.isEditing ? "check" : "send"
                        color: "white"
                    }
                    TapHandler {
                        onTapped: bar.send()
                    }
                }
            }
        }
    }
}
