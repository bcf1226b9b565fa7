import QtQuick
import QtQuick.Controls
import Zelk

// The sheet that makes a group from the user's direct contacts: a title, the members
// chosen from a searchable list, and the main button. Always in the light colours.
TintedSheet {
    id: sheet

    readonly property var colors: group.colors

    // The group exists; `location` is its chat.
    signal chatRequested(string location)

    fill: colors.surface
    frame: colors.border

    CreateGroupController {
        id: group
        objectName: "createGroupController"
        onChatRequested: location => {
            sheet.close()
            sheet.chatRequested(location)
        }
    }

    contentItem: Column {
        spacing: 14

        Item {
            width: parent.width
            height: closeButton.height

            Label {
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: "Создать группу"
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.weight: Font.ExtraBold
                color: sheet.colors.textPrimary
            }
            SheetCloseButton {
                id: closeButton
                objectName: "closeButton"
                anchors.right: parent.right
                colors: sheet.colors
                onClicked: sheet.close()
            }
        }

        SheetTextField {
            id: titleField
            objectName: "groupTitleField"
            // The first field takes the keyboard when the sheet opens.
            focus: true
            width: parent.width
            colors: sheet.colors
            placeholderText: "Название группы"
            onTextChanged: group.title = text
        }

        Label {
            text: "Участники"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Bold
            color: sheet.colors.textPrimary
        }

        SheetTextField {
            id: memberSearch
            objectName: "memberSearchField"
            width: parent.width
            colors: sheet.colors
            placeholderText: "Поиск по участникам"
            leftPadding: 44
            onTextChanged: group.memberSearch = text

            LineIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "search"
                color: sheet.colors.textSecondary
            }
        }

        Label {
            objectName: "memberCounter"
            text: group.counterText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: sheet.colors.textSecondary
        }

        Item {
            width: parent.width
            height: group.emptyText.length > 0
                    ? emptyLabel.implicitHeight + 24
                    : Math.min(candidateList.contentHeight,
                               (sheet.parent ? sheet.parent.height : 0) * 0.42)

            Label {
                id: emptyLabel
                objectName: "candidatesMessage"
                anchors.centerIn: parent
                visible: group.emptyText.length > 0
                text: group.emptyText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: sheet.colors.textSecondary
            }

            ListView {
                id: candidateList
                objectName: "candidateList"
                anchors.fill: parent
                clip: true
                spacing: 10
                boundsBehavior: Flickable.StopAtBounds
                model: group.candidates

                delegate: GroupCandidateRow {
                    width: ListView.view.width
                    colors: sheet.colors
                    onToggled: userId => group.toggle(userId)
                }
            }
        }

        Label {
            objectName: "groupError"
            width: parent.width
            visible: text.length > 0
            text: group.creation.errorText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "#CB5D4D"
        }

        PrimaryButton {
            objectName: "createGroupButton"
            width: parent.width
            fillColor: sheet.colors.accent
            label: group.creation.busy ? "Создаём..." : "Создать группу"
            action: group.creation.busy ? null : createAction
        }
    }

    Action {
        id: createAction
        onTriggered: group.create()
    }
}
