import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// The body of a share ready to go: the preview with the comment, the search field, the last
// failure, and the conversations to send it to.
ColumnLayout {
    id: chooser

    required property ShareTargetController controller

    spacing: 12

    InboxListModel {
        id: contacts
        mode: InboxListModel.ShareTarget
        searchText: search.text
    }

    SharePreview {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        controller: chooser.controller
    }

    ZelkTextField {
        id: search
        objectName: "shareSearchField"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        placeholderText: "Кому отправить..."
        leftPadding: 46
        enabled: !chooser.controller.sending.busy

        LineIcon {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: "search"
            color: Theme.colors.textSecondary
        }
    }

    Label {
        objectName: "shareErrorText"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        visible: text.length > 0
        text: chooser.controller.sending.errorText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: Theme.colors.danger
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        BusyIndicator {
            anchors.centerIn: parent
            visible: chooser.controller.contactsLoading
            running: visible
        }
        Label {
            objectName: "shareContactsFailure"
            anchors.centerIn: parent
            width: parent.width - 40
            visible: !chooser.controller.contactsLoading
                     && chooser.controller.contactsFailure.length > 0
            text: chooser.controller.contactsFailure
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Theme.colors.textSecondary
        }
        ShareContactList {
            anchors.fill: parent
            visible: !chooser.controller.contactsLoading
                     && chooser.controller.contactsFailure.length === 0
            model: contacts
            controller: chooser.controller
        }
    }
}
