import QtQuick
import QtQuick.Controls
import Zelk

// The conversations a share can go to, or "Контакты не найдены" when the search leaves none.
Item {
    id: list

    required property ShareTargetController controller
    property alias model: view.model

    Label {
        objectName: "shareContactsEmpty"
        anchors.centerIn: parent
        visible: view.count === 0
        text: "Контакты не найдены"
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: Theme.colors.textSecondary
    }

    ListView {
        id: view
        objectName: "shareContactList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        delegate: ShareContactRow {
            required property var contact
            required property int index
            width: view.width
            controller: list.controller
            showsDivider: index > 0
            onClicked: list.controller.sendToContact(contact)
        }
    }
}
