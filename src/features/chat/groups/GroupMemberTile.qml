import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// One member of the group sheet: picture, name, id (and " · владелец" for the owner), the
// wall button, and in management mode the owner's remove button.
ItemDelegate {
    id: tile

    required property var member
    required property GroupInfoSheetController sheet
    readonly property string name: member.displayName.length > 0 ? member.displayName : member.userId
    readonly property bool isGroupOwner: member.userId === sheet.groupInfo.createdBy
    readonly property bool removable: sheet.isManaging && sheet.isOwner && !isGroupOwner
                                      && member.userId !== AppContext.sessionProvider.state.userId

    signal profileRequested(string userId)
    signal removeRequested(string userId)

    width: parent ? parent.width : implicitWidth
    leftPadding: 4
    rightPadding: 4
    onClicked: tile.profileRequested(member.userId)

    background: Rectangle {
        radius: 14
        color: tile.hovered ? Theme.colors.surfaceMuted : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12

        GroupAvatar {
            size: 40
            source: tile.sheet.avatarSource(tile.member.avatarUrl)
            initials: tile.sheet.avatarInitials(tile.name)
        }

        Column {
            Layout.fillWidth: true

            Label {
                width: parent.width
                text: tile.name
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: Theme.colors.textPrimary
            }
            Label {
                width: parent.width
                text: tile.member.userId + (tile.isGroupOwner ? " · владелец" : "")
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.textSecondary
            }
        }

        IconToolButton {
            id: wallButton
            iconName: "person"
            iconColor: Theme.colors.textSecondary
            tooltip: "Открыть стену"
            onClicked: tile.profileRequested(tile.member.userId)
        }

        IconToolButton {
            id: removeButton
            objectName: "removeMemberButton"
            visible: tile.removable
            enabled: !tile.sheet.isBusy
            iconName: "removeCircle"
            iconColor: Theme.colors.danger
            tooltip: "Убрать"
            onClicked: tile.removeRequested(tile.member.userId)
        }

        // Keeps the wall buttons in one column on a tile without a remove button.
        Item {
            visible: !removeButton.visible && tile.sheet.isManaging && tile.sheet.isOwner
            implicitWidth: removeButton.implicitWidth
        }
    }
}
