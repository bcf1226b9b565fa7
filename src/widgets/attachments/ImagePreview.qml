import QtQuick
import QtQuick.Controls
import Zelk

// The full-window picture viewer: the picture fitted on black, zoomed between 0.8× and 4×
// with the wheel or a pinch and moved by dragging; "Сохранить" (when allowed) and
// "Закрыть" at the top right.
Popup {
    id: preview

    property var attachment
    property bool localAllowed: false
    property bool canSave: true

    function show(shownAttachment, allowLocal, allowSave) {
        attachment = shownAttachment
        localAllowed = allowLocal
        canSave = allowSave
        picture.scale = 1
        picture.x = 0
        picture.y = 0
        open()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle {
        color: "black"
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.92)
    }

    Item {
        id: stage
        anchors.fill: parent
        clip: true

        Image {
            id: picture
            width: stage.width
            height: stage.height
            source: preview.attachment
                    ? AttachmentFormat.mediaSource(preview.attachment, preview.localAllowed) : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: Math.ceil(stage.width * Screen.devicePixelRatio * 2)
            sourceSize.height: Math.ceil(stage.height * Screen.devicePixelRatio * 2)
            transformOrigin: Item.Center

            DragHandler {
                enabled: picture.scale > 1
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            running: picture.status === Image.Loading
            visible: running
        }

        PinchHandler {
            target: picture
            minimumScale: 0.8
            maximumScale: 4
        }
        WheelHandler {
            target: null
            onWheel: event => picture.scale = Math.max(0.8, Math.min(4, picture.scale
                                                        * Math.pow(1.0015, event.angleDelta.y)))
        }
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        spacing: 8

        RoundButton {
            objectName: "previewSave"
            visible: preview.canSave
            flat: true
            ToolTip.visible: hovered
            ToolTip.text: "Сохранить"
            contentItem: LineIcon {
                implicitWidth: 24
                implicitHeight: 24
                name: "download"
                color: "white"
            }
            onClicked: saver.save(preview.attachment, preview.localAllowed)
        }
        RoundButton {
            objectName: "previewClose"
            flat: true
            ToolTip.visible: hovered
            ToolTip.text: "Закрыть"
            contentItem: LineIcon {
                implicitWidth: 24
                implicitHeight: 24
                name: "close"
                color: "white"
            }
            onClicked: preview.close()
        }
    }

    ImageSaver {
        id: saver
        onFinished: notice => {
            if (preview.opened)
                savedNotice.show(notice)
        }
    }

    FloatingNotice {
        id: savedNotice
        duration: 4000
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
    }
}
