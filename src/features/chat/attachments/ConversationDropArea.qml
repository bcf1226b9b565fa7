import QtQuick
import QtQuick.Controls
import Zelk

// Files dropped on an open conversation go out as if picked in the file dialog.
DropArea {
    id: area

    property ChatAttachments attachments

    keys: ["text/uri-list"]
    onDropped: drop => {
        if (!drop.hasUrls || !area.attachments)
            return
        area.attachments.sendDroppedFiles(drop.urls)
        drop.acceptProposedAction()
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 8
        visible: area.containsDrag
        radius: 18
        color: Qt.rgba(Theme.colors.accent.r, Theme.colors.accent.g, Theme.colors.accent.b, 0.12)
        border.color: Theme.colors.accent
        border.width: 2

        Label {
            anchors.centerIn: parent
            text: "Отпустите, чтобы отправить"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.colors.accent
        }
    }
}
