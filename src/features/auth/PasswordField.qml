import QtQuick
import Zelk

// A password input shown as bullets unless `passwordVisible`, with the eye that flips it.
ZelkTextField {
    id: field

    property bool passwordVisible
    signal visibilityToggled

    rightPadding: 18 + eye.width
    echoMode: passwordVisible ? TextInput.Normal : TextInput.Password
    passwordCharacter: "•"
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase

    PasswordVisibilityButton {
        id: eye
        objectName: "passwordVisibilityButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        passwordVisible: field.passwordVisible
        onClicked: field.visibilityToggled()
    }
}
