import QtQuick
import QtQuick.Controls
import Zelk

// The profile's menu, rising from the bottom. An entry closes the sheet and its action runs
// once the sheet is closed; dismissing the sheet does nothing.
ZelkBottomSheet {
    id: sheet

    property bool ownProfile
    property bool following
    property string pendingKey

    signal chosen(string key)

    function choose(key) {
        pendingKey = key
        close()
    }

    onOpened: pendingKey = ""
    onClosed: {
        const key = pendingKey
        pendingKey = ""
        if (key.length > 0)
            chosen(key)
    }

    contentItem: Column {
        spacing: 4
        bottomPadding: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: Theme.colors.border
        }

        Repeater {
            model: sheet.ownProfile
                   ? [ { key: "edit", text: "Редактировать профиль", icon: "edit" },
                       { key: "password", text: "Сменить пароль", icon: "focus" },
                       { key: "theme", text: "Переключить тему", icon: "emoji" },
                       { key: "logout", text: "Выйти", icon: "logout" } ]
                   : [ { key: "message", text: "Написать", icon: "send" },
                       { key: "follow", text: sheet.following ? "Отписаться" : "Подписаться",
                         icon: sheet.following ? "personRemove" : "personAdd" } ]

            ItemDelegate {
                id: entry
                required property var modelData
                objectName: "menu_" + entry.modelData.key
                width: sheet.width
                height: 54
                leftPadding: 24
                onClicked: sheet.choose(entry.modelData.key)

                contentItem: Row {
                    spacing: 16
                    LineIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        name: entry.modelData.icon
                        color: Theme.colors.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: Theme.colors.textPrimary
                    }
                }
            }
        }
    }
}
