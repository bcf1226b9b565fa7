import QtQuick
import Zelk

// Forwarding a message of a conversation. Place it over the conversation screen
// (anchors.fill) with `controller` set to the screen's ChatRoomController; the message's
// "Переслать" (or pick(messageId)) asks the controller, and once the inbox is loaded the
// target sheet opens; the chosen conversation gets the forward, and the notice "Сообщение переслано в …"
// follows, with "Открыть" for another conversation.
Item {
    id: picker

    required property ChatRoomController controller
    property string messageId

    // Closes the sheet and the notice: the user left the conversation they belong to.
    function dismiss() {
        sheet.close()
        notice.visible = false
    }

    onControllerChanged: dismiss()

    function pick(messageId) {
        picker.messageId = messageId
        controller.showForwardTargetPicker(messageId)
    }

    Connections {
        target: picker.controller
        function onForwardTargetPickerRequested(messageId) {
            picker.messageId = messageId
            sheet.open()
        }
        function onForwarded(text, openRoomId) {
            notice.roomId = openRoomId
            notice.show(text, openRoomId.length > 0 ? "Открыть" : "")
        }
    }

    ForwardPickerSheet {
        id: sheet
        objectName: "forwardPickerSheet"
        parent: picker
        // The screen may take its controller away before this picker.
        currentRoomId: picker.controller ? picker.controller.roomId : ""
        onTargetChosen: target => picker.controller.sendForwardToTarget(picker.messageId, target)
    }

    FloatingNotice {
        id: notice
        objectName: "forwardNotice"

        property string roomId

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 96
        onActionTriggered: AppContext.appRouter.push("/chat/" + encodeURIComponent(roomId))
    }
}
