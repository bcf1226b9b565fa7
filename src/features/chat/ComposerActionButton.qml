import QtQuick
import QtQuick.Controls
import Zelk

// An icon button of the composer; its label is the tooltip. A button with press-and-hold
// actions never shows the tooltip on a long press, so holding it only records.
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

    ToolTip.text: label
    ToolTip.delay: 600
    ToolTip.visible: hover.hovered || (longPressTip.active && !hasPressActions)

    HoverHandler {
        id: hover
    }
    Timer {
        id: longPressTip
        property bool active
        interval: 5000
        onTriggered: active = false
    }
    TapHandler {
        enabled: !button.inert
        onTapped: button.tapped()
        onLongPressed: {
            if (button.hasPressActions)
                return
            longPressTip.active = true
            longPressTip.restart()
        }
        onPressedChanged: {
            if (!button.hasPressActions)
                return
            if (pressed)
                button.pressStarted()
            else
                button.pressEnded()
        }
        onCanceled: if (button.hasPressActions) button.pressCancelled()
    }
}
