import QtQuick
import QtQuick.Controls
import Zelk

// The sheet that asks where to forward a message: every conversation of the inbox (this one
// included) with its own search. Choosing a row closes the sheet and reports the room.
TintedSheet {
    id: sheet

    // The conversation the message is forwarded from, marked "Текущий чат".
    property string currentRoomId

    // The user chose `target` (a Contact).
    signal targetChosen(var target)

    fill: Theme.colors.sheetBackground
    frame: Theme.colors.border
    maximumHeightRatio: 0.72

    onAboutToShow: search.text = ""

    InboxListModel {
        id: targets
        mode: InboxListModel.ForwardPicker
        searchText: search.text
    }

    contentItem: Column {
        spacing: 12

        Item {
            width: parent.width
            height: closeButton.height

            Column {
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Label {
                    width: parent.width
                    text: "Куда переслать?"
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                    color: Theme.colors.textPrimary
                }
                Label {
                    width: parent.width
                    text: "Выберите чат или группу"
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.colors.textSecondary
                }
            }
            SheetCloseButton {
                id: closeButton
                objectName: "closeButton"
                anchors.right: parent.right
                colors: Theme.colors
                onClicked: sheet.close()
            }
        }

        SheetTextField {
            id: search
            objectName: "forwardSearchField"
            focus: true
            width: parent.width
            colors: Theme.colors
            placeholderText: "Поиск"
            leftPadding: 44

            LineIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "search"
                color: Theme.colors.textSecondary
            }
        }

        Item {
            width: parent.width
            height: targets.count === 0
                    ? emptyLabel.implicitHeight + 32
                    : Math.min(targetList.contentHeight,
                               (sheet.parent ? sheet.parent.height : 0) * 0.72 - 170)

            Label {
                id: emptyLabel
                objectName: "forwardTargetsEmpty"
                anchors.centerIn: parent
                visible: targets.count === 0
                text: "Нет чатов для пересылки"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: Theme.colors.textSecondary
            }

            ListView {
                id: targetList
                objectName: "forwardTargetList"
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: targets
                delegate: ForwardTargetRow {
                    required property var contact
                    width: targetList.width
                    currentRoomId: sheet.currentRoomId
                    onClicked: {
                        sheet.close()
                        sheet.targetChosen(contact)
                    }
                }
            }
        }
    }
}
