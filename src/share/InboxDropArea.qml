import QtQuick
import QtQuick.Controls
import Zelk

// Files dropped where no conversation is open become the pending share, and the share
// screen asks where they go.
DropArea {
    id: area

    keys: ["text/uri-list"]
    enabled: AppContext.shareService !== null
    onDropped: drop => {
        if (!drop.hasUrls)
            return
        AppContext.shareService.shareDroppedUrls(drop.urls)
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
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Отпустите, чтобы выбрать, кому отправить"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.colors.accent
        }
    }
}
