import QtQuick
import QtQuick.Controls
import Zelk

// The profile's large header: the cover with the back (and, on one's own profile, edit)
// button, the avatar hanging over its lower edge, the name, the about line, the facts, the
// link that copies itself, the counters and the two action buttons.
Column {
    id: hero

    required property ProfileController profile
    readonly property bool compact: width < 370
    readonly property real sideMargin: compact ? 16 : 24
    readonly property real coverHeight: Math.max(210, Math.min(280, (Window.height || 700) * 0.3))

    signal backRequested
    signal editRequested

    spacing: 0

    Item {
        width: hero.width
        height: hero.coverHeight + 54

        ProfileCover {
            id: cover
            objectName: "profileCover"
            width: parent.width
            height: hero.coverHeight
            coverUrl: hero.profile.coverUrl

            CircleIconButton {
                objectName: "heroBackButton"
                x: hero.sideMargin
                y: 16
                color: "#33000000"
                iconName: "arrowBack"
                onClicked: hero.backRequested()
            }
            CircleIconButton {
                objectName: "heroEditButton"
                anchors.right: parent.right
                anchors.rightMargin: hero.sideMargin
                y: 16
                visible: hero.profile.isOwnProfile
                color: "#33000000"
                iconName: "edit"
                onClicked: hero.editRequested()
            }

            // Decoration only.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 68
                spacing: 6
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        width: index === 1 ? 18 : 6
                        height: 6
                        radius: 3
                        color: index === 1 ? "#FFFFFF" : "#80FFFFFF"
                    }
                }
            }
        }

        Rectangle {
            id: ring
            anchors.horizontalCenter: parent.horizontalCenter
            y: hero.coverHeight - 54 - 6
            width: 120
            height: 120
            radius: 60
            color: Theme.colors.pageBackground

            ChatAvatar {
                objectName: "heroAvatar"
                anchors.centerIn: parent
                width: 108
                height: 108
                imageUrl: hero.profile.avatarUrl
                initials: hero.profile.initials
                seedColor: "#F27A3A"
            }

            CircleIconButton {
                objectName: "heroCameraBadge"
                visible: hero.profile.isOwnProfile
                x: parent.width - width - 2
                y: parent.height - height - 2
                implicitWidth: 38
                implicitHeight: 38
                iconSize: 18
                color: Theme.colors.accent
                border.width: 3
                border.color: Theme.colors.pageBackground
                iconName: "camera"
                onClicked: hero.editRequested()
            }
        }
    }

    Column {
        x: hero.sideMargin
        width: hero.width - 2 * hero.sideMargin
        topPadding: 12
        spacing: 10

        Text {
            objectName: "heroName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: hero.profile.displayName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: hero.compact ? 22 : 26
            font.weight: Font.Black
            color: Theme.colors.textPrimary
        }
        Text {
            objectName: "heroAbout"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: hero.profile.aboutLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: hero.compact ? 14 : 15
            color: Theme.colors.textSecondary
        }

        Row {
            objectName: "heroFacts"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: hero.profile.city.length > 0 || hero.profile.joinedText.length > 0
            spacing: 16

            ProfileFact {
                visible: hero.profile.city.length > 0
                iconName: "location"
                text: hero.profile.city
            }
            ProfileFact {
                objectName: "heroJoined"
                visible: hero.profile.joinedText.length > 0
                iconName: "calendar"
                text: hero.profile.joinedText
            }
        }

        ProfileLinkRow {
            objectName: "heroLink"
            width: parent.width
            link: hero.profile.displayLink
            onCopyRequested: hero.profile.copyProfileLink()
        }

        ProfileCounters {
            objectName: "heroCounters"
            width: parent.width
            postCount: hero.profile.wall.posts.count
            followerCount: hero.profile.followerCount
        }

        Row {
            width: parent.width
            topPadding: 4
            bottomPadding: 8
            spacing: 12

            ProfileActionButton {
                objectName: "heroPrimaryButton"
                width: (parent.width - parent.spacing) / 2
                filled: true
                enabled: hero.profile.isOwnProfile || hero.profile.hasSessionToken
                text: hero.profile.isOwnProfile ? "Редактировать" : "Написать"
                iconName: hero.profile.isOwnProfile ? "edit" : "send"
                onClicked: hero.profile.isOwnProfile ? hero.editRequested()
                                                     : hero.profile.openChatWithProfile()
            }
            ProfileActionButton {
                objectName: "heroSecondaryButton"
                width: (parent.width - parent.spacing) / 2
                enabled: hero.profile.isOwnProfile || hero.profile.hasSessionToken
                text: hero.profile.isOwnProfile ? "Выйти"
                    : hero.profile.following ? "Вы подписаны" : "Подписаться"
                iconName: hero.profile.isOwnProfile ? "logout"
                    : hero.profile.following ? "personRemove" : "personAdd"
                onClicked: hero.profile.isOwnProfile ? hero.profile.logout()
                                                     : hero.profile.toggleProfileFollow()
            }
        }
    }
}
