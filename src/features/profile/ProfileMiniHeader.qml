import QtQuick
import QtQuick.Controls
import Zelk

// The slim bar that stays at the top once the header has scrolled away: back, the small
// avatar, the name over the post count, then the primary action, the bell and the menu.
Rectangle {
    id: bar

    required property ProfileController profile
    property int postCount
    // Content scrolls beneath it: a stronger shadow.
    property bool pinned
    readonly property bool compact: width < 390

    signal backRequested
    signal editRequested
    signal menuRequested

    height: 64
    color: Qt.rgba(Theme.colors.pageBackground.r, Theme.colors.pageBackground.g,
                   Theme.colors.pageBackground.b, 0.97)

    Rectangle {
        anchors.top: parent.bottom
        width: parent.width
        height: bar.pinned ? 10 : 4
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.dark ? "#66000000" : "#29000000" }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2.5
        color: Theme.colors.accent
    }

    Row {
        id: leading
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        IconToolButton {
            objectName: "miniBackButton"
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrowBack"
            tooltip: "Назад"
            onClicked: bar.backRequested()
        }
        ChatAvatar {
            anchors.verticalCenter: parent.verticalCenter
            width: bar.compact ? 42 : 48
            height: width
            imageUrl: bar.profile.avatarUrl
            initials: bar.profile.initials
            seedColor: Theme.colors.accent
        }
    }

    Column {
        anchors.left: leading.right
        anchors.leftMargin: 10
        anchors.right: actions.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        Text {
            objectName: "miniName"
            width: parent.width
            text: bar.profile.displayName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: bar.compact ? 15 : 16
            font.weight: Font.Black
            color: Theme.colors.textPrimary
        }
        Text {
            objectName: "miniSubtitle"
            width: parent.width
            text: "Моя стена · " + bar.postCount + " "
                  + bar.profile.publicationsWord(bar.postCount)
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.textSecondary
        }
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: bar.compact ? 0 : 4

        IconToolButton {
            objectName: "miniPrimaryButton"
            iconName: bar.profile.isOwnProfile ? "edit" : "send"
            tooltip: bar.profile.isOwnProfile ? "Редактировать" : "Написать"
            enabled: bar.profile.isOwnProfile || bar.profile.hasSessionToken
            onClicked: bar.profile.isOwnProfile ? bar.editRequested()
                                                : bar.profile.openChatWithProfile()
        }
        IconToolButton {
            objectName: "miniBellButton"
            iconName: "bell"
            tooltip: "Уведомления"
            onClicked: bar.profile.showProfileNotificationsHint()
        }
        IconToolButton {
            objectName: "miniMenuButton"
            iconName: "more"
            tooltip: "Меню"
            onClicked: bar.menuRequested()
        }
    }
}
