import QtQuick
import Zelk

// One picture in a 260 × 180 frame; a tap opens the viewer when there is something to show.
RoundedClip {
    id: view

    property var attachment
    property bool localAllowed: false
    signal previewRequested(var attachment, bool canSave)

    implicitWidth: 260
    implicitHeight: 180
    radius: 16

    AttachmentPicture {
        id: picture
        anchors.fill: parent
        attachment: view.attachment
        localAllowed: view.localAllowed
    }

    TapHandler {
        enabled: picture.source !== ""
        onTapped: view.previewRequested(view.attachment, true)
    }
}
