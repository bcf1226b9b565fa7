import QtQuick
import QtQuick.Controls
import Zelk

// An opaque frame that loads one route's screen with its parameters. In a wide window the
// inbox's frame is split: the list on the left at the remembered width, and beside it the
// conversation opened over the inbox, or a quiet empty state while none is open.
Rectangle {
    id: frame

    required property routePage page
    // Whether the frame stands beside a conversation pane.
    required property bool split
    required property RememberedPaneWidth paneWidth
    // The conversation shown beside the inbox; null when none is open.
    property var sidePage: null
    readonly property QtObject screen: screenLoader.item

    color: Theme.colors.pageBackground

    // The keyboard goes to the open conversation, else to the frame's own screen.
    function takeFocus() {
        (sidePage !== null ? sideLoader : screenLoader).forceActiveFocus()
    }

    // Another room beside the inbox is given to the conversation screen already there, which
    // shows it loading in the very next frame instead of waiting for a whole new screen.
    onSidePageChanged: {
        if (sidePage !== null && sideLoader.item !== null) {
            sideLoader.item.roomId = sidePage.properties.roomId
        } else {
            sideLoader.source = ""
            if (sidePage !== null)
                sideLoader.setSource(sidePage.source, sidePage.properties)
        }
        if (StackView.status === StackView.Active)
            takeFocus()
    }
    // The stack gives the keyboard to the frame itself once its page is on top: it goes on to
    // the screen, so that the inbox's arrows work before anything is clicked.
    onActiveFocusChanged: {
        if (activeFocus)
            takeFocus()
    }
    // The top page's screen takes the keyboard, keeping whichever field it focused.
    StackView.onActivated: {
        takeFocus()
        if (StartupMarks.enabled)
            StartupMarks.screenShown(page.screen)
    }

    // The frame's own screen; the first child, where the screen is looked for.
    Loader {
        id: screenLoader
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: frame.split ? frame.paneWidth.width : parent.width
        focus: true
        Component.onCompleted: setSource(frame.page.source, frame.page.properties)
    }

    Rectangle {
        id: splitter
        objectName: "paneSplitter"
        visible: frame.split
        x: screenLoader.width
        width: 1
        height: parent.height
        color: Theme.colors.border

        MouseArea {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 9
            height: parent.height
            cursorShape: Qt.SplitHCursor
            Accessible.role: Accessible.Separator
            Accessible.name: "Ширина списка чатов"
            onPositionChanged: mouse => {
                if (pressed)
                    frame.paneWidth.width = Math.round(mapToItem(frame, mouse.x, 0).x)
            }
        }
    }

    Loader {
        id: sideLoader
        objectName: "conversationPane"
        visible: frame.split
        anchors.left: splitter.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    Label {
        objectName: "conversationPaneEmpty"
        visible: frame.split && frame.sidePage === null
        anchors.centerIn: sideLoader
        width: Math.min(sideLoader.width - 48, 360)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Выберите чат, чтобы начать переписку"
        font.family: Theme.fontFamily
        font.pixelSize: 16
        color: Theme.colors.textSecondary
    }
}
