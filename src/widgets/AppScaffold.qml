import QtQuick
import Zelk

// The plain page frame of the forms: the page background and its content inset 20 from the
// sides and 16 from the top and bottom. No title bar.
FocusScope {
    default property alias content: body.data

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.pageBackground
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 16
        anchors.bottomMargin: 16
    }
}
