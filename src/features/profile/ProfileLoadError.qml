import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// What the profile shows when it could not be loaded: try again, or back to the chats.
Item {
    id: view

    signal retryRequested
    signal backRequested

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 14

        LineIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            name: "cloudOff"
            color: Theme.colors.textSecondary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Не удалось открыть стену"
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Black
            color: Theme.colors.textPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Связь нестабильная. Можно повторить загрузку или вернуться к чатам."
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Theme.colors.textSecondary
        }
        ZelkMainButton {
            objectName: "retryButton"
            text: "Повторить"
            onClicked: view.retryRequested()
        }
        ZelkOutlinedButton {
            objectName: "backToChatsButton"
            text: "Вернуться к чатам"
            onClicked: view.backRequested()
        }
    }
}
