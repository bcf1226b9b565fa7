import QtQuick
import QtQuick.Controls
import Zelk

// The group sheet: picture, name, description, invitation link and members; the owner
// switches it to management mode to rename the group, change its picture and members.
ZelkBottomSheet {
    id: sheet

    property string roomId
    property string headerTitle

    // A member's tile was tapped: the conversation opens their profile.
    signal profileRequested(string userId)

    height: Math.min(content.implicitHeight + topPadding + bottomPadding, parent ? parent.height * 0.92 : 0)
    leftPadding: 20
    rightPadding: 20
    bottomPadding: 20
    dragMargin: 0
    // A modal sheet would take the mouse wheel from the cropper page over it (the window's
    // overlay gives wheel events to the modal popup below), so it steps back while the page
    // covers the window; nothing outside may close it meanwhile.
    modal: !cropperLoader.active
    closePolicy: cropperLoader.active ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Behavior on height {
        NumberAnimation {
            duration: 180
            easing.type: Easing.OutCubic
        }
    }

    GroupInfoSheetController {
        id: group
        objectName: "groupInfoSheetController"
        roomId: sheet.roomId
        headerTitle: sheet.headerTitle
        onNoticeRequested: text => notice.show(text)
        onCropRequested: (bytes, title) => {
            cropperLoader.active = true
            cropperLoader.item.title = title
            cropperLoader.item.bytes = bytes
            cropperLoader.item.open()
        }
    }

    // The cropper page, made afresh for each picture so that it decodes only that one.
    Loader {
        id: cropperLoader
        active: false
        sourceComponent: SquareImageCropper {
            onFinished: png => group.uploadAvatar(png)
            onClosed: cropperLoader.active = false
        }
    }

    contentItem: Flickable {
        id: scroller
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight
        implicitHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroller.width
            spacing: 14

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: group.isLoadingGroup
                running: visible
                height: 240
            }

            Column {
                width: parent.width
                spacing: 14
                visible: !group.isLoadingGroup

                Item {
                    width: parent.width
                    height: closeButton.height

                    Label {
                        objectName: "sheetHeading"
                        anchors.left: parent.left
                        anchors.right: closeButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: group.isManaging ? "Управление группой" : "Информация о группе"
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 22
                        font.weight: Font.ExtraBold
                        color: Theme.colors.textPrimary
                    }
                    SheetCloseButton {
                        id: closeButton
                        anchors.right: parent.right
                        colors: Theme.colors
                        onClicked: sheet.close()
                    }
                }

                GroupAvatar {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 96
                    source: group.avatarSource(group.groupInfo.avatarUrl)
                    initials: group.avatarInitials(group.shownTitle)
                }

                IconOutlinedButton {
                    objectName: "uploadPhotoButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: group.isManaging && group.isOwner
                    enabled: !group.isBusy
                    text: "Загрузить фото"
                    iconName: "camera"
                    onClicked: group.pickAvatar()
                }

                Column {
                    width: parent.width
                    spacing: 10
                    visible: group.isManaging && group.isOwner

                    ZelkTextField {
                        objectName: "groupTitleField"
                        width: parent.width
                        label: "Название группы"
                        placeholderText: "Название группы"
                        text: group.titleInput
                        onTextEdited: group.titleInput = text
                    }
                    GroupAboutField {
                        objectName: "groupAboutField"
                        width: parent.width
                        text: group.aboutInput
                        onTextChanged: group.aboutInput = text
                    }
                    ZelkMainButton {
                        objectName: "saveGroupButton"
                        width: parent.width
                        enabled: !group.isBusy
                        text: group.isBusy ? "Сохраняем..." : "Сохранить"
                        onClicked: group.saveGroup()
                    }
                }

                Column {
                    width: parent.width
                    spacing: 4
                    visible: !(group.isManaging && group.isOwner)

                    Label {
                        objectName: "groupTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: group.shownTitle
                        font.family: Theme.fontFamily
                        font.pixelSize: 20
                        font.weight: Font.ExtraBold
                        color: Theme.colors.textPrimary
                    }
                    Label {
                        objectName: "groupAbout"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: group.groupInfo.about.length > 0 ? group.groupInfo.about : "Описание не добавлено"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.colors.textSecondary
                    }
                }

                IconOutlinedButton {
                    objectName: "copyInviteLinkButton"
                    width: parent.width
                    text: "Скопировать ссылку на вступление"
                    iconName: "link"
                    onClicked: group.copyInviteLink()
                }

                ZelkTextButton {
                    objectName: "manageButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: group.isOwner
                    enabled: !group.isBusy
                    text: group.isManaging ? "Открыть просмотр" : "Управление"
                    onClicked: group.toggleManaging()
                }

                Row {
                    width: parent.width
                    spacing: 8
                    visible: group.isManaging && group.isOwner

                    ZelkTextField {
                        id: memberField
                        objectName: "memberLoginField"
                        width: parent.width - addButton.width - parent.spacing
                        placeholderText: "Логин участника"
                        text: group.memberInput
                        onTextEdited: group.memberInput = text
                        onAccepted: group.addMember()
                    }
                    IconToolButton {
                        id: addButton
                        objectName: "addMemberButton"
                        anchors.verticalCenter: memberField.verticalCenter
                        enabled: !group.isBusy
                        iconName: "plus"
                        iconColor: Theme.colors.accent
                        tooltip: "Добавить участника"
                        onClicked: group.addMember()
                    }
                }

                Label {
                    objectName: "membersHeading"
                    text: "Участники · " + group.memberCount
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: Theme.colors.textPrimary
                }

                Column {
                    width: parent.width
                    spacing: 2

                    Repeater {
                        model: group.groupInfo.members
                        delegate: GroupMemberTile {
                            required property var modelData
                            objectName: "memberTile"
                            member: modelData
                            sheet: group
                            onProfileRequested: userId => {
                                sheet.close()
                                sheet.profileRequested(userId)
                            }
                            onRemoveRequested: userId => group.removeMember(userId)
                        }
                    }
                }
            }

            Label {
                objectName: "sheetError"
                width: parent.width
                visible: group.sheetError.length > 0
                text: group.sheetError
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.colors.danger
            }
        }
    }

    FloatingNotice {
        id: notice
        parent: sheet.contentItem
        duration: 4000
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
    }
}
