import QtQuick
import QtQuick.Controls
import Zelk

// The actions of one message: six quick reactions (the user's own highlighted), then
// "Ответить", "Переслать", "Скопировать", and for the user's own messages "Редактировать" and
// "Удалить". Closes with the chosen result, which the actions carry out.
TintedSheet {
    id: sheet

    required property MessageActions actions
    readonly property var colors: actions.colorsFor(Theme.dark, Theme.colors.pageBackground)

    function choose(result) {
        close()
        actions.apply(result)
    }

    fill: colors.sheetBackground
    frame: colors.border

    contentItem: Column {
        spacing: 8

        Row {
            objectName: "quickReactions"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            Repeater {
                model: sheet.actions.quickReactions

                Rectangle {
                    required property string modelData
                    readonly property bool mine: sheet.actions.reactedByMe.indexOf(modelData) >= 0

                    objectName: "reaction:" + modelData
                    width: 48
                    height: 48
                    radius: 24
                    color: mine ? Qt.rgba(0xDE / 255, 0x86 / 255, 0x44 / 255, 0.22)
                                : sheet.colors.surfaceMuted
                    border.width: mine ? 1.5 : 0
                    border.color: "#DE8644"

                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData
                        font.family: Theme.fontFamily
                        font.pixelSize: 24
                    }
                    TapHandler {
                        onTapped: sheet.choose("react:" + parent.modelData)
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: sheet.colors.border
        }

        Repeater {
            model: [
                { result: "reply", text: "Ответить", icon: "reply", shown: true },
                { result: "forward", text: "Переслать", icon: "forward", shown: true },
                { result: "copy", text: "Скопировать", icon: "copy", shown: true },
                { result: "edit", text: "Редактировать", icon: "edit", shown: sheet.actions.canEdit },
                { result: "delete", text: "Удалить", icon: "trash", shown: sheet.actions.canDelete }
            ]

            Rectangle {
                required property var modelData
                readonly property color tint: modelData.result === "delete" ? "#CB5D4D"
                                                                             : sheet.colors.textPrimary

                objectName: "action:" + modelData.result
                visible: modelData.shown
                width: parent.width
                height: 48
                radius: 12
                color: entryHover.hovered ? sheet.colors.surfaceMuted : "transparent"

                LineIcon {
                    id: entryIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    name: parent.modelData.icon
                    color: parent.tint
                }
                Text {
                    anchors.left: entryIcon.right
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.modelData.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: parent.tint
                }
                HoverHandler {
                    id: entryHover
                }
                TapHandler {
                    onTapped: sheet.choose(parent.modelData.result)
                }
            }
        }
    }
}
