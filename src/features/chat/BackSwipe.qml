import QtQuick
import Zelk

// Leaves the conversation on a rightward swipe made with a finger or on a touchpad: a drag
// that starts at the left edge and goes far enough, or any quick one. The mouse is left out,
// since a quick mouse drag selects text.
Item {
    id: swipe

    signal triggered

    readonly property real edgeWidth: 28
    readonly property real distanceToLeave: 72
    readonly property real speedToLeave: 700
    // How far a drag from the edge has come; -1 for one that started elsewhere.
    property real swipeBackDistance: 0

    function finish(distance, speed) {
        const leave = distance > distanceToLeave || speed > speedToLeave
        swipeBackDistance = 0
        if (leave)
            triggered()
    }

    DragHandler {
        id: touchDrag
        target: null
        yAxis.enabled: false
        acceptedDevices: PointerDevice.TouchScreen | PointerDevice.TouchPad
        property real lastX: 0

        onActiveChanged: {
            if (active) {
                lastX = centroid.scenePressPosition.x
                swipe.swipeBackDistance = centroid.scenePressPosition.x <= swipe.edgeWidth ? 0 : -1
            } else {
                swipe.finish(swipe.swipeBackDistance, centroid.velocity.x)
            }
        }
        onCentroidChanged: {
            if (!active)
                return
            const step = centroid.scenePosition.x - lastX
            lastX = centroid.scenePosition.x
            if (swipe.swipeBackDistance >= 0)
                swipe.swipeBackDistance = Math.max(0, swipe.swipeBackDistance + step)
        }
        onCanceled: swipe.swipeBackDistance = 0
    }

    // A touchpad's two-finger swipe arrives as horizontal scrolling; it ends when the
    // scrolling pauses.
    WheelHandler {
        id: touchpadSwipe
        target: null
        acceptedDevices: PointerDevice.TouchPad
        orientation: Qt.Horizontal
        property real travelled: 0
        property real startedAt: 0

        onWheel: event => {
            const step = event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.angleDelta.x / 8
            if (!pause.running) {
                travelled = 0
                startedAt = Date.now()
            }
            travelled += step
            pause.restart()
        }
    }
    Timer {
        id: pause
        interval: 150
        onTriggered: {
            const seconds = Math.max(0.05, (Date.now() - touchpadSwipe.startedAt) / 1000)
            swipe.finish(touchpadSwipe.travelled, touchpadSwipe.travelled / seconds)
        }
    }
}
