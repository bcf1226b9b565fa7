import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// Sending what was shared into the app: a title bar with the close cross, then nothing to
// send, a request to sign in, or the preview with its comment, the search field, the last
// failure and the conversations to choose from.
Rectangle {
    id: screen

    color: Theme.colors.pageBackground

    ShareTargetController {
        id: share
        objectName: "shareTargetController"
    }

    Item {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        height: 48

        IconToolButton {
            id: closeButton
            objectName: "shareCloseButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            tooltip: "Закрыть"
            enabled: !share.sending.busy
            onClicked: share.close()
        }
        Label {
            anchors.left: closeButton.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Отправить в ZELK"
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            color: Theme.colors.textPrimary
        }
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom

        EmptyShare {
            objectName: "emptyShare"
            anchors.fill: parent
            visible: share.body === ShareTargetController.EmptyShare
            onCloseRequested: share.close()
        }

        SignedOutShare {
            objectName: "signedOutShare"
            anchors.fill: parent
            visible: share.body === ShareTargetController.SignedOutShare
            onSignInRequested: share.signIn()
        }

        ShareChooser {
            objectName: "shareChooser"
            anchors.fill: parent
            visible: share.body === ShareTargetController.SharePreview
            controller: share
        }
    }
}
