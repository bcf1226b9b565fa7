import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// The login-and-password form that both the sign-in and the sign-up screens show, top to
// bottom from the start edge. Enter in the login moves to the password; Enter in the
// password submits unless a request is in flight.
ColumnLayout {
    id: form

    required property AuthFormController controller
    required property string title
    required property string subtitle
    required property string submitLabel
    required property string busyLabel
    required property string switchLabel
    required property string switchLocation
    // A fixed remark under the password; none when empty.
    property string note

    spacing: 0
    // The page frames around the form are no focus scopes: take the focus explicitly, once
    // the form is in the window.
    Component.onCompleted: Qt.callLater(loginField.forceActiveFocus)

    Action {
        id: submitAction
        onTriggered: form.controller.submit()
    }

    Label {
        Layout.fillWidth: true
        text: form.title
        wrapMode: Text.Wrap
        font: Theme.headlineLarge
        color: Theme.colors.textPrimary
    }

    Label {
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: form.subtitle
        elide: Text.ElideRight
        font: Theme.bodyMedium
        color: Theme.colors.textSecondary
    }

    ZelkTextField {
        id: loginField
        objectName: "loginField"
        Layout.fillWidth: true
        Layout.topMargin: 24
        placeholderText: "Логин"
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferLatin
        onTextChanged: form.controller.login = text
        onAccepted: passwordField.forceActiveFocus()
    }

    PasswordField {
        id: passwordField
        objectName: "passwordField"
        Layout.fillWidth: true
        Layout.topMargin: 12
        placeholderText: "Пароль"
        passwordVisible: form.controller.passwordVisible
        onVisibilityToggled: form.controller.passwordVisible = !form.controller.passwordVisible
        onTextChanged: form.controller.password = text
        onAccepted: {
            if (!form.controller.busy)
                form.controller.submit();
        }
    }

    Label {
        Layout.fillWidth: true
        Layout.topMargin: 8
        visible: form.note.length > 0
        text: form.note
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        lineHeight: 1.35
        color: Theme.colors.textSecondary
    }

    Label {
        objectName: "errorLabel"
        Layout.fillWidth: true
        Layout.topMargin: 12
        visible: form.controller.errorText.length > 0
        text: form.controller.errorText
        wrapMode: Text.Wrap
        font: Theme.bodyMedium
        color: Theme.colors.danger
    }

    PrimaryButton {
        objectName: "submitButton"
        Layout.topMargin: 16
        label: form.controller.busy ? form.busyLabel : form.submitLabel
        action: form.controller.busy ? null : submitAction
    }

    ZelkTextButton {
        objectName: "switchButton"
        Layout.topMargin: 12
        text: form.switchLabel
        onClicked: AppContext.appRouter.go(form.switchLocation)
    }
}
