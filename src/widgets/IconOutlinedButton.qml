import QtQuick
import QtQuick.Controls
import Zelk

// The outlined secondary action with a line icon before its text.
ZelkOutlinedButton {
    id: button

    property string iconName

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            opacity: button.enabled ? 1 : 0.5

            LineIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: button.iconName
                color: Theme.accentText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: Theme.accentText
            }
        }
    }
}
