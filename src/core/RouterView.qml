import QtQuick
import QtQuick.Controls
import Zelk

// Presents an AppRouter's page stack: "go" replaces the whole stack, "push" adds a page,
// "back" removes the top one. Sliding pages enter from the right edge and leave to it.
// In a wide window a conversation opened over the inbox stands beside it instead: the
// router's stack stays as it is, only where its pages are shown changes.
StackView {
    id: view

    required property AppRouter router
    // Whether each page on the stack slides, bottom first.
    property var slidingPages: []

    readonly property int slideDuration: 300
    readonly property int fadeDuration: 150
    readonly property int wideWidth: 900
    // Whether a conversation opened over the inbox goes beside it.
    property bool wide: false
    // Whether inbox frames are split; while the window narrows it stays on until the
    // conversation beside the inbox is gone, so no screen is ever squeezed to nothing.
    property bool splitPanes: false

    function topSlides() {
        return slidingPages.length > 0 && slidingPages[slidingPages.length - 1];
    }

    // The top frame, with its page and the conversation beside it.
    readonly property var topFrame: currentItem

    // Whether `page` goes beside the inbox frame on top rather than over it.
    function docksBesideInbox(page) {
        return wide && page.screen === "ChatRoomScreen" && topFrame !== null
            && topFrame.page.screen === "ChatsScreen" && topFrame.sidePage === null
    }

    function place(page, operation) {
        if (docksBesideInbox(page))
            topFrame.sidePage = page
        else
            show(page, false, operation)
    }

    function replaceTop(page) {
        if (topFrame.sidePage !== null) {
            topFrame.sidePage = page
            return
        }
        // Another room over the conversation on top: as beside the inbox, its screen stays
        // and is handed the room, showing it loading in the very next frame.
        if (page.screen === "ChatRoomScreen" && topFrame.page.screen === "ChatRoomScreen"
                && topFrame.screen !== null) {
            topFrame.page = page
            topFrame.screen.roomId = page.properties.roomId
            return
        }
        replaceEnter = fadeIn
        replaceExit = fadeOut
        slidingPages = slidingPages.slice(0, -1).concat([page.sliding])
        replace(topFrame, frame, { page: page })
    }

    function closeTop() {
        if (topFrame !== null && topFrame.sidePage !== null)
            topFrame.sidePage = null
        else
            removeTop()
    }

    // Crossing the width threshold: the inbox frame whose side changes is kept, the pages
    // above it are placed again, and the router's stack is left as it is.
    function relayout() {
        let firstPage = 0
        for (let i = 0; i < depth; ++i) {
            const inbox = get(i, StackView.DontLoad)
            const next = i + 1 < depth ? get(i + 1, StackView.DontLoad) : null
            const docksNext = wide && inbox.page.screen === "ChatsScreen" && next !== null
                && next.page.screen === "ChatRoomScreen"
            if (inbox.sidePage !== null || docksNext) {
                pop(inbox, StackView.Immediate)
                inbox.sidePage = null
                slidingPages = slidingPages.slice(0, i + 1)
                const pages = router.pageList
                for (let p = firstPage + 1; p < pages.length; ++p)
                    place(pages[p], StackView.Immediate)
                topFrame.takeFocus()
                return
            }
            firstPage += 1
        }
    }

    onWidthChanged: {
        const nowWide = width >= wideWidth
        if (nowWide === wide)
            return
        wide = nowWide
        if (nowWide)
            splitPanes = true
        relayout()
        splitPanes = nowWide
    }

    function show(page, replacing, operation) {
        const entering = page.sliding ? slideIn : fadeIn;
        if (replacing) {
            replaceEnter = entering;
            replaceExit = topSlides() ? slideOut : fadeOut;
            slidingPages = [page.sliding];
            // The first page appears at once, and so does one that takes the place of a page that
            // has shown nothing yet: there is nothing to animate away from.
            const quiet = depth === 0 || (topFrame.screen !== null && topFrame.screen.quiet === true)
            replace(null, frame, { page: page }, quiet ? StackView.Immediate : StackView.Transition);
        } else {
            pushEnter = entering;
            pushExit = page.sliding ? stayUnderSlide : stayUnderFade;
            slidingPages = slidingPages.concat([page.sliding]);
            push(frame, { page: page }, operation === undefined ? StackView.Transition : operation);
        }
    }

    function removeTop() {
        popExit = topSlides() ? slideOut : fadeOut;
        popEnter = topSlides() ? stayUnderSlide : stayUnderFade;
        slidingPages = slidingPages.slice(0, -1);
        pop();
    }

    Component.onCompleted: router.start()

    Connections {
        target: view.router
        function onGoRequested(page) { view.show(page, true); }
        function onPushRequested(page) { view.place(page); }
        function onReplaceTopRequested(page) { view.replaceTop(page); }
        function onBackRequested() { view.closeTop(); }
    }

    Component {
        id: frame

        RouterFrame {
            split: view.splitPanes && page.screen === "ChatsScreen"
            paneWidth: inboxWidth
        }
    }

    RememberedPaneWidth {
        id: inboxWidth
    }

    Transition {
        id: slideIn
        XAnimator { from: view.width; to: 0; duration: view.slideDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: slideOut
        XAnimator { from: 0; to: view.width; duration: view.slideDuration; easing.type: Easing.InCubic }
    }
    Transition {
        id: fadeIn
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: view.fadeDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: fadeOut
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: view.fadeDuration; easing.type: Easing.InCubic }
    }
    // The page underneath stays in place until the one above has covered or uncovered it.
    Transition {
        id: stayUnderSlide
        PauseAnimation { duration: view.slideDuration }
    }
    Transition {
        id: stayUnderFade
        PauseAnimation { duration: view.fadeDuration }
    }
}
