import QtQuick
import Zelk

// Holds one composer button: 34 points wide while shown, shrinking to nothing and fading out
// when hidden, and then ignoring the pointer.
Item {
    id: slot

    property bool shown
    default property alias content: holder.data

    implicitWidth: shown ? 34 : 0
    implicitHeight: 42
    width: implicitWidth
    opacity: shown ? 1 : 0
    enabled: shown
    clip: true

    Behavior on width {
        NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
    }
    Behavior on opacity {
        NumberAnimation { duration: 140 }
    }

    Item {
        id: holder
        width: 34
        height: parent.height
    }
}
