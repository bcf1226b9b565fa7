import QtQuick
import Zelk

// The back arrow at the top left of a page: a 44-point target around a 24-point arrow.
Item {
    id: button

    property color color: Theme.colors.accent
    signal tapped

    width: 44
    height: 44
    Accessible.role: Accessible.Button
    Accessible.name: "Назад"
    Accessible.onPressAction: tapped()

    LineIcon {
        anchors.centerIn: parent
        width: 24
        height: 24
        name: "arrowBack"
        color: button.color
    }
    TapHandler {
        onTapped: button.tapped()
    }
}
