import QtQuick
import QtQuick.Controls
import Zelk

// The in-app notifications, newest as the service sends them, in the dark or light colours
// that suit the screen behind.
TintedSheet {
    id: sheet

    required property NotificationsSheetController controller
    readonly property var colors: controller.colorsFor(Theme.dark, Theme.colors.pageBackground)

    fill: colors.sheetBackground
    frame: colors.border
    maximumHeightRatio: 0.72

    contentItem: Column {
        spacing: 16

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, closeButton.height)

            Column {
                id: heading
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Label {
                    text: "Уведомления"
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                    color: sheet.colors.textPrimary
                }
                Label {
                    objectName: "notificationsSubtitle"
                    text: sheet.controller.subtitle
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: sheet.colors.textSecondary
                }
            }
            SheetCloseButton {
                id: closeButton
                anchors.right: parent.right
                colors: sheet.colors
                onClicked: sheet.close()
            }
        }

        Label {
            objectName: "notificationsEmpty"
            width: parent.width
            visible: cards.count === 0
            text: "Когда люди, на которых ты подписан, публикуют записи на стене, они появятся здесь."
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            topPadding: 12
            bottomPadding: 12
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: sheet.colors.textSecondary
        }

        ListView {
            id: cards
            objectName: "notificationCards"
            width: parent.width
            // Fills what the sheet's height bound leaves; the rest scrolls.
            height: visible ? Math.min(contentHeight, sheet.availableListHeight) : 0
            visible: count > 0
            clip: true
            spacing: 10
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.controller.items

            delegate: NotificationCard {
                width: ListView.view.width
                colors: sheet.colors
                onTapped: row => {
                    sheet.close()
                    sheet.controller.openNotification(row)
                }
            }
        }
    }

    readonly property real availableListHeight: (parent ? parent.height : 0) * maximumHeightRatio
                                                 - topPadding - bottomPadding - 16 - 48
}
