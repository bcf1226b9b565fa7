import QtQuick
import QtQuick.Controls
import Zelk

// The password form, rising from the bottom: the current password and the new one twice,
// each hidden until its eye is tapped, the red line, and "Сохранить пароль". Its inputs live
// only while it is open.
ZelkBottomSheet {
    id: sheet

    // A change is on its way: the sheet stays until it ends.
    property bool saving

    signal passwordChanged

    closePolicy: saving ? Popup.NoAutoClose
                                               : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: form.active = true
    onClosed: form.active = false

    contentItem: Loader {
        id: form
        active: false
        sourceComponent: Column {
            spacing: 14
            bottomPadding: 24

            Binding {
                target: sheet
                property: "saving"
                value: passwords.saving
            }

            PasswordChangeForm {
                id: passwords
                objectName: "passwordChangeForm"
                onPasswordChanged: {
                    sheet.close()
                    sheet.passwordChanged()
                }
            }

            Item {
                width: sheet.width - 48
                x: 24
                height: 44

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Сменить пароль"
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Black
                    color: Theme.colors.textPrimary
                }
                SheetCloseButton {
                    objectName: "passwordSheetClose"
                    colors: Theme.colors
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: !passwords.saving
                    onClicked: sheet.close()
                }
            }

            PasswordField {
                id: currentField
                objectName: "currentPasswordField"
                x: 24
                width: sheet.width - 48
                label: "Текущий пароль"
                passwordVisible: passwords.currentVisible
                onVisibilityToggled: passwords.currentVisible = !passwords.currentVisible
                onTextChanged: passwords.currentPassword = text
                onAccepted: newField.forceActiveFocus()
                Component.onCompleted: forceActiveFocus()
            }
            PasswordField {
                id: newField
                objectName: "newPasswordField"
                x: 24
                width: sheet.width - 48
                label: "Новый пароль"
                passwordVisible: passwords.newVisible
                onVisibilityToggled: passwords.newVisible = !passwords.newVisible
                onTextChanged: passwords.newPassword = text
                onAccepted: repeatField.forceActiveFocus()
            }
            PasswordField {
                id: repeatField
                objectName: "repeatPasswordField"
                x: 24
                width: sheet.width - 48
                label: "Повторить новый пароль"
                passwordVisible: passwords.newVisible
                onVisibilityToggled: passwords.newVisible = !passwords.newVisible
                onTextChanged: passwords.repeatedPassword = text
                onAccepted: passwords.savePassword()
            }

            Text {
                objectName: "passwordError"
                x: 24
                width: sheet.width - 48
                visible: passwords.errorText.length > 0
                text: passwords.errorText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.colors.danger
            }

            Item {
                x: 24
                width: sheet.width - 48
                height: 54

                ZelkMainButton {
                    objectName: "savePasswordButton"
                    anchors.fill: parent
                    visible: !passwords.saving
                    text: "Сохранить пароль"
                    onClicked: passwords.savePassword()
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: passwords.saving
                    running: visible
                    palette.dark: Theme.colors.accent
                }
            }
        }
    }
}
