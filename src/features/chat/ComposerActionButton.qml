import QtQuick
import QtQuick.Controls
import Zelk

// An icon button of the composer; its label is the tooltip. A button with press-and-hold
// actions never shows the tooltip on a long press, so holding it only records; a plain tap on
// it is only a tap.
Item {
    id: button

    property string iconName
    property string label
    property color iconColor: "#7F7066"
    // Does nothing while set, though it stays visible.
    property bool inert
    property bool hasPressActions

    signal tapped
    signal pressStarted
    signal pressEnded
    signal pressCancelled

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (!inert) tapped()
    implicitWidth: 34
    implicitHeight: 42

    LineIcon {
        anchors.centerIn: parent
        width: 23
        height: 23
        name: button.iconName
        color: button.iconColor
    }

    // A tooltip of its own: the window's shared one keeps the text it had when the pointer
    // came, so the voice button turned into stop would still read "Голосовое".
    ToolTip {
        text: button.label
        delay: 600
        visible: hover.hovered || (longPressTip.active && !button.hasPressActions)
    }

    HoverHandler {
        id: hover
    }
    Timer {
        id: longPressTip
        property bool active
        interval: 5000
        onTriggered: active = false
    }
    // A press becomes a press-and-hold once it is held long enough; a shorter one is a tap.
    TapHandler {
        id: tap
        // The current press has become a hold (and ends as one, not as a tap).
        property bool held
        enabled: !button.inert
        longPressThreshold: 0.35
        onTapped: {
            if (!tap.held)
                button.tapped()
        }
        onLongPressed: {
            if (button.hasPressActions) {
                tap.held = true
                button.pressStarted()
                return
            }
            longPressTip.active = true
            longPressTip.restart()
        }
        onPressedChanged: {
            if (tap.pressed)
                tap.held = false
            else if (tap.held)
                button.pressEnded()
        }
        onCanceled: {
            if (tap.held)
                button.pressCancelled()
            tap.held = false
        }
    }
}
