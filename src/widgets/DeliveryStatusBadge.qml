import QtQuick
import Zelk

// Where the user's own message stands: "Не отправлено" after a failed send, a turning arc
// while it is on its way, else one tick once the service has it, two once it reached the other
// side (orange once read).
Item {
    id: badge

    property string status
    property bool pending
    property bool sendError

    implicitWidth: sendError ? failed.implicitWidth : pending ? 12 : check.implicitWidth
    implicitHeight: sendError ? failed.implicitHeight : 14

    Text {
        id: failed
        objectName: "sendErrorText"
        anchors.verticalCenter: parent.verticalCenter
        visible: badge.sendError
        text: "Не отправлено"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "#CB5D4D"
    }
    ProgressArc {
        objectName: "pendingSpinner"
        anchors.verticalCenter: parent.verticalCenter
        visible: !badge.sendError && badge.pending
    }
    DeliveryCheckIcon {
        id: check
        objectName: "deliveryCheck"
        anchors.verticalCenter: parent.verticalCenter
        visible: !badge.sendError && !badge.pending
        size: 14
        isDouble: badge.status !== "sent"
        color: badge.status === "displayed" ? "#CC7A3B" : "#9C8E81"
    }
}
