import QtQuick
import QtQuick.Controls
import Zelk

// Asks before a message is deleted for everyone; only "Удалить" deletes.
ZelkDialog {
    id: dialog

    property string messageId

    signal confirmed(string messageId)

    function ask(id) {
        messageId = id
        open()
    }

    title: "Удалить сообщение?"
    width: Math.min(400, parent ? parent.width - 48 : 400)

    contentItem: Label {
        text: "Сообщение исчезнет из чата для всех участников."
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: Theme.colors.textSecondary
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 16
        spacing: 8

        ZelkTextButton {
            objectName: "confirmDelete"
            text: "Удалить"
            textColor: "#CB5D4D"
            onClicked: {
                dialog.close()
                dialog.confirmed(dialog.messageId)
            }
        }
        ZelkTextButton {
            objectName: "cancelDelete"
            text: "Отмена"
            onClicked: dialog.close()
        }
    }
}
