import QtQuick
import Zelk

// Creates an account on the service and signs it in.
AppScaffold {
    AuthForm {
        anchors.left: parent.left
        anchors.right: parent.right
        controller: SignUpController {}
        title: "Создать аккаунт"
        subtitle: "Быстрый старт ZELK Messenger на существующем сервисе"
        note: "Пароль вводится один раз при регистрации. Запомни его: скорее всего, он с тобой надолго."
        submitLabel: "Создать аккаунт"
        busyLabel: "Создаём..."
        switchLabel: "У меня уже есть аккаунт"
        switchLocation: "/signin"
    }
}
