import QtQuick
import QtQuick.Controls
import Zelk

// The message being answered or edited, above the composer's input, with a cross that drops
// it. Drawn in its own fixed colours, darker over a dark screen.
Rectangle {
    id: preview

    // A MessageReference value.
    property var reference
    property bool editing

    signal dismissed

    readonly property bool darkSetting: ChatRoomText.isDarkSetting(Theme.dark,
                                                                   Theme.colors.pageBackground)
    readonly property string quoted: reference.ciphertext.trim().length > 0
        ? reference.ciphertext.trim() : MessageFormat.kindLabel(reference.kind)

    implicitHeight: column.implicitHeight + 20
    radius: 14
    color: darkSetting ? "#27211A" : "#F7EADF"
    border.width: 1
    border.color: darkSetting ? "#4A3B2E" : "#EAD7C6"

    Column {
        id: column
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.right: dismiss.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "previewHeading"
            text: preview.editing ? "Редактирование" : "Ответ"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.ExtraBold
            color: preview.darkSetting ? "#FFA76A" : "#CC7A3B"
        }
        Text {
            objectName: "previewSender"
            width: parent.width
            text: preview.reference.senderId
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Bold
            color: preview.darkSetting ? "#EDE8E1" : "#2F2925"
        }
        Text {
            objectName: "previewText"
            width: parent.width
            text: preview.quoted
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: preview.darkSetting ? "#CABBAA" : "#8E8174"
        }
    }

    Item {
        id: dismiss
        objectName: "dismissReference"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36

        LineIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            name: "close"
            color: preview.darkSetting ? "#CABBAA" : "#8E8174"
        }
        Accessible.role: Accessible.Button
        Accessible.name: "Убрать"
        Accessible.onPressAction: preview.dismissed()
        ToolTip.text: "Убрать"
        ToolTip.delay: 600
        ToolTip.visible: dismissHover.hovered

        HoverHandler {
            id: dismissHover
        }
        TapHandler {
            onTapped: preview.dismissed()
        }
    }
}
