import QtQuick
import QtQuick.Controls
import Zelk

// A full-window page that lets the user choose a square part of a picture by panning and
// zooming it behind a square frame (drag, pinch, wheel; arrows pan, +/- zoom, Enter
// confirms, Escape leaves). It ends with `finished` carrying the 512 × 512 PNG, or with
// `left` and nothing.
Popup {
    id: page

    property alias bytes: cropper.bytes
    property string title

    signal finished(var png)
    signal left

    readonly property color confirmColor: "#2F80ED"
    readonly property real keyPanStep: 24
    readonly property real keyZoomStep: 1.25

    function leave() {
        page.left()
        page.close()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        color: "black"
    }

    SquareImageCropperController {
        id: cropper
        objectName: "cropperController"
        onCropped: png => {
            page.finished(png)
            page.close()
        }
    }

    contentItem: FocusScope {
        focus: true

        Keys.onPressed: event => {
            const centre = frame.width / 2
            if (event.key === Qt.Key_Escape) {
                page.leave()
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                cropper.crop()
            } else if (event.key === Qt.Key_Left) {
                cropper.panBy(page.keyPanStep, 0)
            } else if (event.key === Qt.Key_Right) {
                cropper.panBy(-page.keyPanStep, 0)
            } else if (event.key === Qt.Key_Up) {
                cropper.panBy(0, page.keyPanStep)
            } else if (event.key === Qt.Key_Down) {
                cropper.panBy(0, -page.keyPanStep)
            } else if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) {
                cropper.zoomBy(page.keyZoomStep, centre, centre)
            } else if (event.key === Qt.Key_Minus) {
                cropper.zoomBy(1 / page.keyZoomStep, centre, centre)
            } else {
                return
            }
            event.accepted = true
        }

        Rectangle {
            id: titleBar
            anchors.left: parent.left
            anchors.right: parent.right
            height: 56
            color: "black"

            IconToolButton {
                id: leaveButton
                objectName: "cropperLeaveButton"
                anchors.left: parent.left
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                iconName: "close"
                iconColor: "white"
                tooltip: "Закрыть"
                onClicked: page.leave()
            }

            Label {
                anchors.left: leaveButton.right
                anchors.right: doneButton.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Bold
            }

            IconToolButton {
                id: doneButton
                objectName: "cropperDoneButton"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                iconName: "check"
                iconColor: page.confirmColor
                tooltip: "Готово"
                enabled: cropper.decoded && !cropper.cropping
                onClicked: cropper.crop()
            }
        }

        Item {
            id: body
            anchors.top: titleBar.bottom
            anchors.bottom: buttonRow.top
            anchors.left: parent.left
            anchors.right: parent.right

            BusyIndicator {
                anchors.centerIn: parent
                visible: !cropper.decoded || cropper.cropping
                running: visible
            }

            Item {
                id: frame
                objectName: "cropperFrame"
                readonly property real side: Math.floor(Math.min(body.width, body.height))

                anchors.centerIn: parent
                width: side
                height: side
                visible: cropper.decoded
                clip: true
                onSideChanged: cropper.ensureInitialTransform(side)
                Component.onCompleted: cropper.ensureInitialTransform(side)

                SquareCropPicture {
                    cropper: cropper
                    x: cropper.pictureX
                    y: cropper.pictureY
                    width: cropper.pictureWidth
                    height: cropper.pictureHeight
                }

                PinchArea {
                    id: pinch
                    property real lastScale: 1

                    anchors.fill: parent
                    onPinchStarted: lastScale = 1
                    onPinchUpdated: event => {
                        cropper.zoomBy(event.scale / lastScale, event.center.x, event.center.y)
                        lastScale = event.scale
                    }

                    MouseArea {
                        property point last

                        anchors.fill: parent
                        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                        onPressed: mouse => last = Qt.point(mouse.x, mouse.y)
                        onPositionChanged: mouse => {
                            cropper.panBy(mouse.x - last.x, mouse.y - last.y)
                            last = Qt.point(mouse.x, mouse.y)
                        }
                        onWheel: wheel => cropper.zoomBy(Math.pow(1.0015, wheel.angleDelta.y),
                                                         wheel.x, wheel.y)
                    }
                }

                // The frame's edges, over the picture; they take no input.
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 2
                    border.color: "white"
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.85)
                }
            }
        }

        Row {
            id: buttonRow
            readonly property real gap: (width - 4 * 44) / 4

            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottomMargin: 12
            leftPadding: gap / 2
            spacing: gap
            visible: cropper.decoded

            IconToolButton {
                objectName: "cropperBackButton"
                iconName: "arrowBack"
                iconColor: "white"
                tooltip: "Назад"
                onClicked: page.leave()
            }
            IconToolButton {
                objectName: "cropperResetButton"
                iconName: "crop"
                iconColor: "white"
                tooltip: "Сбросить"
                onClicked: cropper.reset()
            }
            IconToolButton {
                objectName: "cropperCentreButton"
                iconName: "focus"
                iconColor: "white"
                tooltip: "По центру"
                onClicked: cropper.fitCenter()
            }
            IconToolButton {
                objectName: "cropperConfirmButton"
                iconName: "check"
                iconColor: page.confirmColor
                tooltip: "Готово"
                enabled: !cropper.cropping
                onClicked: cropper.crop()
            }
        }
    }
}
