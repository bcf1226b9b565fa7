import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// Something is waiting to be sent, but nobody is signed in; it waits through the sign-in.
Item {
    id: signedOut

    signal signInRequested

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: "Войдите, чтобы отправить файл"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 17
            color: Theme.colors.textPrimary
        }
        ZelkMainButton {
            objectName: "signInButton"
            Layout.fillWidth: true
            text: "Войти"
            onClicked: signedOut.signInRequested()
        }
    }
}
