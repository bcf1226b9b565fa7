import QtQuick
import QtQuick.Controls
import Zelk

// Presents an AppRouter's page stack: "go" replaces the whole stack, "push" adds a page,
// "back" removes the top one. Sliding pages enter from the right edge and leave to it.
StackView {
    id: view

    required property AppRouter router
    // Whether each page on the stack slides, bottom first.
    property var slidingPages: []

    readonly property int slideDuration: 300
    readonly property int fadeDuration: 150

    function topSlides() {
        return slidingPages.length > 0 && slidingPages[slidingPages.length - 1];
    }

    function show(page, replacing) {
        const entering = page.sliding ? slideIn : fadeIn;
        if (replacing) {
            replaceEnter = entering;
            replaceExit = topSlides() ? slideOut : fadeOut;
            slidingPages = [page.sliding];
            // The first page appears at once: there is nothing to animate away from.
            replace(null, frame, { page: page }, depth === 0 ? StackView.Immediate : StackView.Transition);
        } else {
            pushEnter = entering;
            pushExit = page.sliding ? stayUnderSlide : stayUnderFade;
            slidingPages = slidingPages.concat([page.sliding]);
            push(frame, { page: page });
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
        function onPushRequested(page) { view.show(page, false); }
        function onBackRequested() { view.removeTop(); }
    }

    // An opaque frame that loads the route's screen with its parameters.
    Component {
        id: frame

        Rectangle {
            required property routePage page

            color: Theme.colors.pageBackground
            // The top page's screen takes the keyboard, keeping whichever field it focused.
            StackView.onActivated: screenLoader.forceActiveFocus()

            Loader {
                id: screenLoader
                anchors.fill: parent
                focus: true
                Component.onCompleted: setSource(parent.page.source, parent.page.properties)
            }
        }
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
