import QtQuick
import QtQuick.Controls
import Zelk

// The conversation's messages from the bottom up: row 0, the newest, sits at the bottom.
// Live messages come in at the bottom and older pages at the top while what the user reads
// stays still. Nearing the oldest loaded message asks for the page before it.
ListView {
    id: list

    required property ChatRoomController conversation

    signal actionRequested(string messageId)
    signal linkTapped(string link)

    // How far the newest message is below the visible part, and the oldest above it.
    readonly property real distanceFromBottom: Math.max(0,
        originY + contentHeight + bottomMargin - contentY - height)
    readonly property real distanceFromTop: Math.max(0, contentY + topMargin - originY)

    property bool scrollScheduled: false
    property bool pendingJump: false
    property bool pendingForce: false

    // Page Up (-1) and Page Down (1): most of a screen towards older or newer messages, no
    // further than the list's ends with their margins.
    function scrollPage(step) {
        settle.stop() // the user's scroll wins over the glide to a new message
        const top = originY - topMargin
        const bottom = Math.max(top, originY + contentHeight + bottomMargin - height)
        contentY = Math.max(top, Math.min(contentY + step * height * 0.85, bottom))
    }

    // The newest message at the bottom, above the bottom margin, which Qt's
    // positionViewAtBeginning() leaves out in a bottom-to-top list.
    function showNewest() {
        if (count > 0)
            positionViewAtIndex(0, ListView.End)
    }

    // Follows the bottom once the next layout is done; several requests in a row make one.
    function scrollToBottom(force, jump) {
        if (!force && !conversation.isNearBottom)
            return
        pendingJump = pendingJump || jump
        pendingForce = pendingForce || force
        if (scrollScheduled)
            return
        scrollScheduled = true
        Qt.callLater(applyScroll)
    }

    function applyScroll() {
        scrollScheduled = false
        const force = pendingForce
        const jump = pendingJump
        pendingForce = false
        pendingJump = false
        if (!force && !conversation.isNearBottom)
            return
        forceLayout()
        settle.stop()
        const from = contentY
        showNewest()
        if (!jump && from !== contentY) {
            settle.from = from
            settle.to = contentY
            settle.restart()
        }
        conversation.isNearBottom = true
    }

    function followScroll() {
        if (!settle.running)
            conversation.isNearBottom = distanceFromBottom <= 96
        if (conversation.isLoading || conversation.isLoadingOlder || !conversation.hasMore
            || count === 0)
            return
        if (distanceFromTop <= 140)
            conversation.loadOlderMessages()
    }

    // Another conversation in the same list: nothing scheduled or moving for the one before
    // carries over.
    onConversationChanged: {
        settle.stop()
        scrollScheduled = false
        pendingJump = false
        pendingForce = false
    }

    verticalLayoutDirection: ListView.BottomToTop
    spacing: 12
    topMargin: 16
    bottomMargin: 20
    clip: true
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    model: conversation.messages

    onContentYChanged: followScroll()
    onMovementStarted: settle.stop()
    onCountChanged: followScroll()
    // A resized window keeps the newest message in view when it was.
    onHeightChanged: {
        if (conversation.isNearBottom)
            scrollToBottom(true, false)
    }

    NumberAnimation {
        id: settle
        target: list
        property: "contentY"
        duration: 220
        easing.type: Easing.OutCubic
        // The target was reckoned from rows not yet laid out (after a long way up in the
        // history); they have their heights now, so the newest message is put at the bottom
        // again rather than left above an empty space.
        onFinished: {
            if (list.conversation.isNearBottom)
                list.showNewest()
        }
    }

    delegate: ChatMessageRow {
        width: ListView.view.width
        currentUserId: AppContext.sessionProvider.state.userId
        inGroup: list.conversation.room.isGroupRoom
        onActionRequested: messageId => list.actionRequested(messageId)
        onLinkTapped: link => list.linkTapped(link)
    }

    // The older page on its way, above the oldest message.
    footer: Item {
        width: ListView.view.width
        height: list.conversation.isLoadingOlder ? 34 : 0

        BusyIndicator {
            objectName: "olderPageIndicator"
            anchors.centerIn: parent
            width: 22
            height: 22
            visible: list.conversation.isLoadingOlder
            running: visible
            palette.dark: Theme.colors.accent
        }
    }
}
