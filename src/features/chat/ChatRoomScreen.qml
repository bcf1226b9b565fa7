import QtQuick
import QtQuick.Controls
import Zelk

// One conversation: the header, the messages from the newest at the bottom upwards with a
// divider at each new day, the line that tells what failed, and the composer. It fills
// whatever it is put in, so it can also stand beside the inbox in a wide window, where it
// stays when the user moves to another room and only its room changes.
FocusScope {
    id: screen

    required property string roomId

    focus: true

    function goBackToChats() {
        const router = AppContext.appRouter
        if (router.canGoBack)
            router.back()
        else
            router.go("/chats")
    }

    // The group's sheet (members, invitation link), made afresh at each opening so that its
    // inputs and management mode start over.
    function showGroupInfoSheet(title) {
        groupSheetLoader.headerTitle = title
        groupSheetLoader.active = true
    }

    // Escape drops the edit or the reply in progress first, then leaves the conversation.
    Keys.onEscapePressed: {
        const composer = screen.chat.composer
        if (composer.isEditing)
            composer.cancelEditing()
        else if (composer.isReplying)
            composer.dismissReply()
        else
            goBackToChats()
    }

    Shortcut {
        sequences: ["PgUp"]
        enabled: screen.activeFocus
        onActivated: list.scrollPage(-1)
    }
    Shortcut {
        sequences: ["PgDown"]
        enabled: screen.activeFocus
        onActivated: list.scrollPage(1)
    }

    // The room's conversation; another room given to the screen gets its own.
    readonly property ChatRoomController chat: conversation.conversation

    // Another room in the same screen: nothing of the previous room's stays on view, and the
    // keyboard goes to the new room's composer.
    onChatChanged: {
        actionsSheet.close()
        deleteDialog.close()
        groupSheetLoader.active = false
        floatingNotice.visible = false
        composerView.focusInput()
    }

    OpenConversation {
        id: conversation
        roomId: screen.roomId
    }

    Connections {
        target: screen.chat
        function onScrollToBottomRequested(force, jump) { list.scrollToBottom(force, jump) }
    }

    ChatRoomHeader {
        id: header
        objectName: "chatRoomHeader"
        conversation: screen.chat
        onGroupInfoRequested: title => screen.showGroupInfoSheet(title)
        onProfileRequested: location => AppContext.appRouter.push(location)
    }

    MessageActions {
        id: actions
        objectName: "messageActions"
        conversation: screen.chat
        onSheetRequested: actionsSheet.open()
        onDeleteConfirmationRequested: messageId => deleteDialog.ask(messageId)
        onNoticeRequested: (text, durationMs) => floatingNotice.showFor(text, durationMs)
        onChatRequested: location => AppContext.appRouter.push(location)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.pageBackground
    }

    // Takes the keyboard away from the composer without taking it out of the screen, so
    // Escape still leaves.
    Item {
        id: focusSink
        objectName: "focusSink"
    }

    ChatRoomHeaderBar {
        id: headerBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        header: header
        onBackRequested: screen.goBackToChats()
    }

    // The group's topics bar goes here.
    Column {
        id: topicsBarSlot
        objectName: "topicsBarSlot"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: headerBar.bottom
        visible: screen.chat.room.isGroupRoom

        Loader {
            width: parent.width
            active: screen.chat.room.isGroupRoom
            sourceComponent: GroupTopicsBar {
                objectName: "groupTopicsBar"
                controller: screen.chat
            }
        }
    }

    Item {
        id: listArea
        Accessible.role: Accessible.List
        Accessible.name: "Сообщения"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topicsBarSlot.bottom
        anchors.bottom: errorStrip.top

        BusyIndicator {
            objectName: "loadingIndicator"
            anchors.centerIn: parent
            visible: screen.chat.isLoading
            running: visible
            palette.dark: Theme.colors.accent
        }

        Text {
            objectName: "emptyText"
            anchors.centerIn: parent
            visible: !screen.chat.isLoading && screen.chat.messages.count === 0
            text: "Сообщений пока нет"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: Theme.colors.textSecondary
        }

        ChatMessageList {
            id: list
            objectName: "messageList"
            anchors.fill: parent
            visible: !screen.chat.isLoading && screen.chat.messages.count > 0
            conversation: screen.chat
            onActionRequested: messageId => actions.showFor(messageId)
            onLinkTapped: link => actions.openLink(link)
            onMovementStarted: focusSink.forceActiveFocus()
        }

        TapHandler {
            onTapped: focusSink.forceActiveFocus()
        }
    }

    // The error line takes no height while there is none; the line itself is given no height,
    // so that its wrapped text does not bind its height to itself.
    Item {
        id: errorStrip
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: videoNotePanelSlot.top
        height: errorLine.visible ? errorLine.implicitHeight : 0

        Text {
            id: errorLine
            objectName: "errorStrip"
            width: parent.width
            visible: screen.chat.errorText.length > 0
            leftPadding: 22
            rightPadding: 22
            topPadding: 6
            bottomPadding: 6
            text: screen.chat.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: "#CB5D4D"
        }
    }

    // The inline video-note panel while a video note is prepared or recorded, or its draft
    // waits; its player goes with it.
    Column {
        id: videoNotePanelSlot
        objectName: "videoNotePanelSlot"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: composerView.top

        Loader {
            width: parent.width
            // Out of the column once the panel goes (a failed start, a sent or deleted draft):
            // an unloaded Loader keeps the size of its last item.
            visible: active
            active: screen.chat.recorder.videoNote.isPanelVisible
            sourceComponent: InlineVideoNotePanel {
                objectName: "videoNotePanel"
                notes: screen.chat.recorder.videoNote
            }
        }
    }

    ChatComposerView {
        id: composerView
        objectName: "composer"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        composer: screen.chat.composer
        // An edit in progress offers no attachments and no recordings.
        canPickFiles: !screen.chat.composer.isEditing
        canPickMedia: !screen.chat.composer.isEditing
        canRecordVoice: !screen.chat.composer.isEditing
        canRecordVideoNote: !screen.chat.composer.isEditing
        pasteHandler: () => !screen.chat.composer.isEditing && screen.chat.attachments.pastePicture()
        recording: screen.chat.recorder.voice.isActive
        recordingDelegate: RecordingRow {
            voice: screen.chat.recorder.voice
        }
        onSendRequested: screen.chat.sendMessage()
        onPickFilesRequested: screen.chat.attachments.pickFilesAndSendAttachments()
        onPickMediaRequested: screen.chat.attachments.pickMediaAndSendAttachments()
        onLastMessageEditRequested: actions.editLastOwnMessage()
        onVoiceRecordingToggled: screen.chat.recorder.voice.toggleAudioRecording()
        onVideoNoteRequested: screen.chat.recorder.videoNote.recordVideoNote()
        onInlineVideoNoteStarted: screen.chat.recorder.videoNote.startInlineVideoNote()
        onInlineVideoNoteEnded: screen.chat.recorder.videoNote.endInlineVideoNote()
        onInlineVideoNoteCancelled: screen.chat.recorder.videoNote.cancelInlineVideoNoteGesture()
        Component.onCompleted: focusInput()
    }

    ConversationDropArea {
        objectName: "dropArea"
        anchors.fill: parent
        attachments: screen.chat.attachments
    }

    BackSwipe {
        anchors.fill: parent
        onTriggered: screen.goBackToChats()
    }

    MessageActionsSheet {
        id: actionsSheet
        objectName: "messageActionsSheet"
        actions: actions
    }

    DeleteMessageDialog {
        id: deleteDialog
        objectName: "deleteMessageDialog"
        onConfirmed: messageId => screen.chat.deleteMessage(messageId)
    }

    FloatingNotice {
        id: floatingNotice
        objectName: "floatingNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: composerView.top
        anchors.bottomMargin: 16

        function showFor(text, durationMs) {
            duration = durationMs
            show(text)
        }
    }

    Loader {
        id: groupSheetLoader
        property string headerTitle
        active: false
        sourceComponent: GroupInfoSheet {
            objectName: "groupInfoSheet"
            parent: Overlay.overlay
            roomId: screen.roomId
            headerTitle: groupSheetLoader.headerTitle
            Component.onCompleted: open()
            onClosed: groupSheetLoader.active = false
            onProfileRequested: userId => AppContext.appRouter.push("/profile/" + encodeURIComponent(userId))
        }
    }

    // "Переслать" from the actions sheet: the target sheet, then the notice of the forward.
    ForwardPicker {
        objectName: "forwardPicker"
        anchors.fill: parent
        controller: screen.chat
    }
}
