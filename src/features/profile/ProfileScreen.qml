import QtQuick
import QtQuick.Controls
import Zelk

// One user's profile with their wall: the large header, a slim bar that stays pinned at the
// top once the header has scrolled away, then the wall's composer and posts. Every way back
// (the arrows, Escape, the back swipe) goes to the inbox.
FocusScope {
    id: screen

    // The route's user; "" for the signed-in user's own profile.
    property string userId

    focus: true

    function goBackToChats() {
        AppContext.appRouter.go("/chats")
    }

    function openEditor() {
        editorLoader.active = true
    }

    function openPasswordSheet() {
        passwordSheet.active = true
        const sheet = passwordSheet.item as ChangePasswordSheet
        sheet.open()
    }

    function openMenu() {
        menuSheet.active = true
        const sheet = menuSheet.item as ProfileMenuSheet
        sheet.open()
    }

    function openPostActions(messageId) {
        postActions.active = true
        const sheet = postActions.item as WallPostActionsSheet
        sheet.openFor(messageId)
    }

    function showNotice(text) {
        notice.duration = 2000
        notice.show(text)
    }

    Keys.onEscapePressed: goBackToChats()

    ProfileController {
        id: controller
        objectName: "profileController"
        userId: screen.userId
        onNoticeRequested: text => screen.showNotice(text)
        onChatRequested: location => AppContext.appRouter.push(location)
        onSignedOut: AppContext.appRouter.go("/signin")
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.pageBackground
    }

    BusyIndicator {
        objectName: "profileLoading"
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
        palette.dark: Theme.colors.accent
    }

    Text {
        objectName: "profileMissing"
        anchors.centerIn: parent
        visible: !controller.loading && !controller.hasLoadError && !controller.hasProfile
        text: "Профиль не найден"
        font.family: Theme.fontFamily
        font.pixelSize: 16
        color: Theme.colors.textSecondary
    }

    ProfileLoadError {
        objectName: "profileLoadError"
        anchors.fill: parent
        visible: !controller.loading && controller.hasLoadError
        onRetryRequested: controller.reload()
        onBackRequested: screen.goBackToChats()
    }

    ProfilePage {
        id: page
        objectName: "profilePage"
        anchors.fill: parent
        visible: controller.hasProfile
        profile: controller
        onBackRequested: screen.goBackToChats()
        onEditRequested: screen.openEditor()
        onMenuRequested: screen.openMenu()
        onPostActionsRequested: messageId => screen.openPostActions(messageId)
    }

    BackSwipe {
        anchors.fill: parent
        onTriggered: screen.goBackToChats()
    }

    // The sheets are made the first time they open: the profile shows sooner without them.
    Loader {
        id: menuSheet
        objectName: "profileMenuLoader"
        active: false
        sourceComponent: ProfileMenuSheet {
            objectName: "profileMenuSheet"
            ownProfile: controller.isOwnProfile
            following: controller.following
            onChosen: key => {
                if (key === "edit")
                    screen.openEditor()
                else if (key === "password")
                    screen.openPasswordSheet()
                else if (key === "theme")
                    controller.toggleTheme()
                else if (key === "logout")
                    controller.logout()
                else if (key === "message")
                    controller.openChatWithProfile()
                else if (key === "follow")
                    controller.toggleProfileFollow()
            }
        }
    }

    Loader {
        id: postActions
        objectName: "wallPostActionsLoader"
        active: false
        sourceComponent: WallPostActionsSheet {
            objectName: "wallPostActions"
            wall: controller.wall
        }
    }

    Loader {
        id: passwordSheet
        objectName: "changePasswordLoader"
        active: false
        sourceComponent: ChangePasswordSheet {
            objectName: "changePasswordSheet"
            onPasswordChanged: notice.showFor("Пароль изменён", 4000)
        }
    }

    // The editor is a full page over the profile while it is open.
    Loader {
        id: editorLoader
        objectName: "profileEditorLoader"
        anchors.fill: parent
        active: false
        sourceComponent: EditProfilePage {
            profile: controller.profile
            onClosed: editorLoader.active = false
            onPasswordRequested: screen.openPasswordSheet()
        }
    }

    FloatingNotice {
        id: notice
        objectName: "floatingNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        z: 10

        function showFor(text, durationMs) {
            duration = durationMs
            show(text)
        }
    }
}
