import QtQuick
import QtQuick.Controls
import Zelk

// A modal dialog on the surface colour, centred in the window.
Dialog {
    id: dialog

    anchors.centerIn: Overlay.overlay
    modal: true
    padding: 24
    font: Theme.bodyLarge

    background: Rectangle {
        radius: 24
        color: Theme.colors.surface
    }

    header: Label {
        visible: dialog.title.length > 0
        text: dialog.title
        padding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.ExtraBold
        color: Theme.colors.textPrimary
    }

    Overlay.modal: Rectangle {
        color: "#66000000"
    }
}
