import QtQuick
import QtQuick.Controls
import Zelk

// Every key of the desktop window with what it does.
ZelkDialog {
    id: sheet

    title: "Сочетания клавиш"
    width: Math.min(520, Overlay.overlay ? Overlay.overlay.width - 32 : 520)

    readonly property var keys: [
        ["Ctrl+K", "Поиск по чатам"],
        ["Ctrl+F", "Поиск в списке чатов"],
        ["↑ ↓, Enter", "Выбрать чат в списке и открыть его"],
        ["Alt+↑, Alt+↓", "Предыдущий и следующий чат"],
        ["Esc", "Закрыть окно или выбор, отменить ответ или правку, затем вернуться к списку чатов"],
        ["Ctrl+N", "Новый контакт"],
        ["Page Up, Page Down", "Листать сообщения"],
        ["↑ в пустом поле ввода", "Изменить своё последнее сообщение"],
        ["F1, Ctrl+/", "Сочетания клавиш"]
    ]

    contentItem: Column {
        spacing: 10

        Repeater {
            model: sheet.keys

            delegate: Row {
                required property var modelData
                spacing: 16
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData[0] + ": " + modelData[1]

                Label {
                    width: 170
                    text: parent.modelData[0]
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: Theme.accentText
                }
                Label {
                    width: sheet.availableWidth - 186
                    text: parent.modelData[1]
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.colors.textPrimary
                }
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 16

        ZelkTextButton {
            text: "Закрыть"
            onClicked: sheet.close()
        }
    }
}
