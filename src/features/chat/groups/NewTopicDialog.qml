import QtQuick
import QtQuick.Controls
import Zelk

// Asks for a new topic's title; "Создать" or Enter gives it trimmed, "Отмена" nothing.
ZelkDialog {
    id: dialog

    signal titleChosen(string title)

    function choose() {
        const title = field.text.trim()
        dialog.close()
        if (title.length > 0)
            dialog.titleChosen(title)
    }

    title: "Новая тема"
    width: Math.min(parent ? parent.width - 48 : 360, 420)
    onAboutToShow: field.text = ""
    onOpened: field.forceActiveFocus()

    contentItem: ZelkTextField {
        id: field
        objectName: "topicTitleField"
        placeholderText: "Название темы"
        onAccepted: dialog.choose()
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 16

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            spacing: 8

            ZelkTextButton {
                objectName: "cancelTopicButton"
                text: "Отмена"
                onClicked: dialog.close()
            }
            ZelkTextButton {
                objectName: "createTopicConfirmButton"
                text: "Создать"
                onClicked: dialog.choose()
            }
        }
    }
}
