import QtQuick
import QtQuick.Controls
import Zelk

// The profile editor as a full page over the profile: the cover and the avatar (cropped to a
// square), the four fields, the way to the password form, and the red line of a failed save.
Rectangle {
    id: page

    required property var profile

    signal closed
    signal passwordRequested

    color: Theme.colors.pageBackground
    focus: true
    Keys.onEscapePressed: if (!editor.saving) page.closed()

    ProfileEditor {
        id: editor
        objectName: "profileEditor"
        profile: page.profile
        onSaved: page.closed()
        onCropRequested: (bytes, fileName) => {
            cropper.fileName = fileName
            cropper.bytes = bytes
            cropper.open()
        }
    }

    // Takes the clicks the profile underneath would otherwise get.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: topBar
        width: parent.width
        height: 60
        z: 2
        color: Theme.colors.pageBackground

        IconToolButton {
            objectName: "editorBackButton"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrowBack"
            tooltip: "Назад"
            enabled: !editor.saving
            onClicked: page.closed()
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 60
            anchors.right: saveButton.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: "Редактировать профиль"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Black
            color: Theme.colors.textPrimary
        }
        Button {
            id: saveButton
            objectName: "editorSaveButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            enabled: !editor.saving
            flat: true
            onClicked: editor.saveProfile()
            contentItem: Row {
                spacing: 6
                LineIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !editor.saving
                    width: 18
                    height: 18
                    name: "check"
                    color: Theme.accentText
                }
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: editor.saving
                    running: visible
                    width: 18
                    height: 18
                    palette.dark: Theme.colors.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: editor.saving ? "Сохраняю" : "Сохранить"
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                    color: Theme.accentText
                }
            }
        }
    }

    Flickable {
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: form.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: form
            width: parent.width
            spacing: 18

            Item {
                width: form.width
                height: 220 + 62

                Rectangle {
                    width: parent.width
                    height: 220
                    clip: true
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#F27A3A" }
                        GradientStop { position: 1; color: "#FFB067" }
                    }
                    Image {
                        objectName: "editorCover"
                        anchors.fill: parent
                        source: editor.coverSource
                        asynchronous: true
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: 1200
                    }
                    Button {
                        objectName: "changeCoverButton"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 12
                        enabled: !editor.saving
                        onClicked: editor.pickCover()
                        contentItem: Row {
                            spacing: 6
                            LineIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                name: "camera"
                                color: "#FFFFFF"
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Сменить обложку"
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                color: "#FFFFFF"
                            }
                        }
                        background: Rectangle {
                            radius: 16
                            color: "#66000000"
                        }
                    }
                }

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 220 - 54
                    width: 116
                    height: 116
                    radius: 58
                    color: Theme.colors.pageBackground

                    ChatAvatar {
                        objectName: "editorAvatar"
                        anchors.centerIn: parent
                        width: 104
                        height: 104
                        imageUrl: editor.avatarSource
                        initials: editor.initials
                        seedColor: "#F27A3A"
                    }
                    CircleIconButton {
                        x: parent.width - width
                        y: parent.height - height
                        implicitWidth: 34
                        implicitHeight: 34
                        iconSize: 16
                        color: Theme.colors.accent
                        iconName: "camera"
                        enabled: !editor.saving
                        onClicked: editor.pickAvatar()
                    }
                    TapHandler {
                        enabled: !editor.saving
                        onTapped: editor.pickAvatar()
                    }
                }
            }

            ZelkTextButton {
                objectName: "changePhotoButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Изменить фото профиля"
                enabled: !editor.saving
                onClicked: editor.pickAvatar()
            }

            Text {
                x: 24
                text: "Основная информация".toUpperCase()
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.8
                color: Theme.colors.textSecondary
            }

            ZelkCard {
                x: 16
                width: form.width - 32
                height: fields.height + 32

                Column {
                    id: fields
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 16

                    EditProfileField {
                        objectName: "nameField"
                        width: parent.width
                        iconName: "person"
                        label: "Имя"
                        hint: "Как вас показывать"
                        text: editor.name
                        onTextChanged: editor.name = text
                    }
                    EditProfileField {
                        objectName: "aboutField"
                        width: parent.width
                        iconName: "article"
                        label: "О себе"
                        hint: "Напишите пару слов о себе"
                        minimumLines: 3
                        maximumLines: 5
                        counter: editor.aboutLength + "/150"
                        text: editor.about
                        onTextChanged: editor.about = text
                    }
                    EditProfileField {
                        objectName: "cityField"
                        width: parent.width
                        iconName: "location"
                        label: "Город"
                        hint: "Москва, Россия"
                        text: editor.city
                        onTextChanged: editor.city = text
                    }
                    EditProfileField {
                        objectName: "websiteField"
                        width: parent.width
                        iconName: "link"
                        label: "Сайт"
                        hint: editor.websiteHint
                        inputMethodHints: Qt.ImhUrlCharactersOnly
                        text: editor.website
                        onTextChanged: editor.website = text
                    }
                }
            }

            ZelkCard {
                objectName: "passwordCard"
                x: 16
                width: form.width - 32
                height: 72
                opacity: editor.saving ? 0.5 : 1

                Column {
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        text: "Сменить пароль"
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.ExtraBold
                        color: Theme.colors.textPrimary
                    }
                    Text {
                        text: "Потребуется текущий пароль"
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.colors.textSecondary
                    }
                }
                LineIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: "chevronRight"
                    color: Theme.colors.textSecondary
                }
                TapHandler {
                    enabled: !editor.saving
                    onTapped: page.passwordRequested()
                }
            }

            Text {
                objectName: "editorError"
                x: 24
                width: form.width - 48
                visible: editor.errorText.length > 0
                text: editor.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.colors.danger
            }
        }
    }

    SquareImageCropper {
        id: cropper
        objectName: "avatarCropper"
        property string fileName
        title: "Обрезать аватарку"
        onFinished: png => editor.setCroppedAvatar(png, fileName)
    }
}
