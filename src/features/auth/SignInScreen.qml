import QtQuick
import Zelk

// Signs in with an existing login and password.
AppScaffold {
    AuthForm {
        anchors.left: parent.left
        anchors.right: parent.right
        controller: SignInController {}
        title: "ZELK Messenger"
        subtitle: "Вход в ZELK Messenger для компьютера"
        submitLabel: "Войти"
        busyLabel: "Входим..."
        switchLabel: "Создать аккаунт"
        switchLocation: "/signup"
    }
}
