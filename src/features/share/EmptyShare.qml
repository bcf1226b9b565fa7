import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// Nothing is waiting to be sent.
Item {
    id: empty

    signal closeRequested

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: "Нечего отправлять"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 17
            color: Theme.colors.textSecondary
        }
        ZelkOutlinedButton {
            objectName: "backToChatsButton"
            text: "К чатам"
            onClicked: empty.closeRequested()
        }
    }
}
