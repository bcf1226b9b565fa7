import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A bare sign-in form: a title, a subtitle, two fields and two buttons, nothing behind them.
ApplicationWindow {
    width: 1120
    height: 760
    visible: false
    title: "Floor"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Label {
            text: "ZELK Messenger"
            font.pixelSize: 32
            font.weight: Font.Black
        }
        Label {
            text: "Вход в ZELK Messenger для компьютера"
        }
        TextField {
            Layout.fillWidth: true
            placeholderText: "Логин"
            focus: true
        }
        TextField {
            Layout.fillWidth: true
            placeholderText: "Пароль"
            echoMode: TextInput.Password
        }
        Button {
            Layout.fillWidth: true
            text: "Войти"
        }
        Button {
            flat: true
            text: "Создать аккаунт"
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
