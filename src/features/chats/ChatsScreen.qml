import QtQuick
import QtQuick.Controls
import Zelk

// The inbox: header with search, bell and menu; the new-contact panel; tabs; the list of
// conversations; the bottom bar.
Rectangle {
    id: screen

    // The keyboard is the inbox's as soon as it shows, so the arrows reach the list at once.
    focus: true
    color: Theme.colors.pageBackground
    Accessible.role: Accessible.Pane
    Accessible.name: "Сообщения"

    // The keyboard's ways into the inbox.
    function startSearch() {
        if (!chats.searchOpen)
            chats.toggleSearch()
        searchField.forceActiveFocus()
    }
    function openNewContact() {
        if (!chats.newContact.panelOpen)
            chats.handleAction(ChatsController.NewContactAction)
        loginField.forceActiveFocus()
    }
    // Escape in a field closes what it belongs to and gives the keyboard to the list.
    function closeField(close) {
        close()
        if (list.count > 0)
            focusList()
        else
            screen.forceActiveFocus()
    }
    function focusList() {
        if (list.count === 0)
            return
        if (list.currentIndex < 0)
            list.currentIndex = 0
        list.forceActiveFocus()
    }
    // The row of `roomId` in the list shown, or -1.
    function rowOf(roomId) {
        const rows = chats.rows
        for (let i = 0; i < rows.count; ++i) {
            if (rows.contactAt(i).roomId === roomId)
                return i
        }
        return -1
    }
    // The room `step` rows away from `roomId` in the list shown; empty past either end.
    function neighbourRoom(roomId, step) {
        const rows = chats.rows
        const row = rowOf(roomId)
        const next = row < 0 ? (step > 0 ? 0 : rows.count - 1) : row + step
        return next >= 0 && next < rows.count ? rows.contactAt(next).roomId : ""
    }

    // The keyboard's row follows the open conversation (kept in view while Alt+arrows move
    // on), so that the arrows go on from it once the conversation is left.
    Connections {
        target: AppContext.appRouter
        function onLocationChanged() {
            const row = screen.rowOf(AppContext.appRouter.openRoomId)
            if (row >= 0)
                list.currentIndex = row
        }
    }

    Keys.onUpPressed: focusList()
    Keys.onDownPressed: focusList()
    // Escape from the list closes the panel above it: the new contact's first, then the search.
    Keys.onEscapePressed: event => {
        if (chats.newContact.panelOpen)
            closeField(() => chats.handleAction(ChatsController.NewContactAction))
        else if (chats.searchOpen)
            closeField(() => chats.toggleSearch())
        else
            event.accepted = false
    }
    Shortcut {
        sequences: ["Ctrl+F"]
        enabled: screen.visible
        onActivated: screen.startSearch()
    }

    ChatsController {
        id: chats
        objectName: "chatsController"
        onKeyboardDismissRequested: screen.forceActiveFocus()
        onChatRequested: location => AppContext.appRouter.showChat(location)
        onCreateGroupRequested: {
            if (AppContext.sessionProvider.state.isAuthenticated)
                createGroupSheet.createObject(screen).open()
        }
    }

    NotificationsSheetController {
        id: notificationsSheet
        objectName: "notificationsSheetController"
        onSheetRequested: notificationsSheetView.open()
        onNoticeRequested: text => notice.show(text)
        onProfileRequested: location => AppContext.appRouter.push(location)
    }

    NotificationsSheet {
        id: notificationsSheetView
        objectName: "notificationsSheet"
        controller: notificationsSheet
    }

    // Made anew each time the sheet opens, so its inputs and choice start empty.
    Component {
        id: createGroupSheet

        CreateGroupSheet {
            objectName: "createGroupSheet"
            onClosed: destroy()
            onChatRequested: location => AppContext.appRouter.push(location)
        }
    }

    // A tap drops the keyboard, except on the controls that keep or move the focus
    // themselves: the two fields, the search button (opening the search focuses its field),
    // the bell and the menu (their sheet and pop-up take the keyboard).
    TapHandler {
        onTapped: point => {
            const keepers = [searchButton, bellButton, menuButton, loginField, searchField]
            const onKeeper = keepers.some(item => item.visible
                && item.contains(item.mapFromItem(screen, point.position)))
            if (!onKeeper)
                screen.forceActiveFocus()
        }
    }

    Column {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        Row {
            width: parent.width
            spacing: 8

            Label {
                objectName: "screenTitle"
                width: parent.width - 3 * 44 - 3 * parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: "Сообщения"
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 31
                font.weight: Font.Black
                color: Theme.colors.textPrimary
            }
            CircleIconButton {
                id: searchButton
                objectName: "searchButton"
                Accessible.name: chats.searchOpen ? "Закрыть поиск" : "Поиск"
                iconName: chats.searchOpen ? "close" : "search"
                color: chats.searchOpen ? Theme.colors.accent : Theme.colors.surfaceMuted
                iconColor: chats.searchOpen ? "white" : Theme.colors.textSecondary
                onClicked: chats.toggleSearch()
            }
            CircleIconButton {
                id: bellButton
                objectName: "bellButton"
                Accessible.name: "Уведомления"
                iconName: "bell"
                color: Theme.colors.surfaceMuted
                iconColor: chats.unreadNotifications >= 1 ? Theme.colors.accent
                                                          : Theme.colors.textSecondary
                onClicked: {
                    screen.forceActiveFocus()
                    notificationsSheet.open()
                }

                Rectangle {
                    objectName: "bellPill"
                    visible: chats.bellText.length > 0
                    x: parent.width - width + 6
                    y: -4
                    width: Math.max(20, pillText.implicitWidth + 10)
                    height: 20
                    radius: 10
                    color: Theme.colors.accent
                    border.width: 2
                    border.color: Theme.colors.pageBackground

                    Text {
                        id: pillText
                        anchors.centerIn: parent
                        text: chats.bellText
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.Black
                    }
                }
            }
            CircleIconButton {
                id: menuButton
                objectName: "menuButton"
                Accessible.name: "Меню"
                iconName: "edit"
                color: Theme.colors.accent
                onClicked: actionsMenu.popup(this, width - actionsMenu.width, height + 6)

                ZelkMenu {
                    id: actionsMenu

                    // The field that takes the keyboard once the menu is gone: closing a
                    // menu hands the focus back to the window.
                    property Item focusAfterClose: null

                    onClosed: {
                        if (focusAfterClose)
                            focusAfterClose.forceActiveFocus()
                        focusAfterClose = null
                    }

                    Action {
                        text: "Новый контакт"
                        onTriggered: {
                            chats.handleAction(ChatsController.NewContactAction)
                            if (chats.newContact.panelOpen)
                                actionsMenu.focusAfterClose = loginField
                        }
                    }
                    Action {
                        text: "Создать группу"
                        onTriggered: chats.handleAction(ChatsController.CreateGroupAction)
                    }
                    Action {
                        text: "Переключить тему"
                        onTriggered: chats.handleAction(ChatsController.ToggleThemeAction)
                    }
                }
            }
        }

        Row {
            width: parent.width
            spacing: 8
            visible: chats.newContact.panelOpen

            ZelkTextField {
                id: loginField
                objectName: "loginField"
                width: parent.width - 48 - parent.spacing
                placeholderText: "Логин пользователя"
                text: chats.newContact.loginInput
                onTextEdited: chats.newContact.loginInput = text
                onAccepted: chats.newContact.openDirectChat()
                EnterKey.type: Qt.EnterKeyDone
                KeyNavigation.tab: openChatButton
                Keys.onEscapePressed: screen.closeField(
                    () => chats.handleAction(ChatsController.NewContactAction))
            }
            // Tab from the login reaches this button, ringed while it has the keyboard, and
            // Tab again the list: the keyboard never wanders off to the conversation beside.
            Rectangle {
                id: openChatButton
                objectName: "openChatButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                radius: 24
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "Открыть чат"
                Accessible.onPressAction: chats.newContact.openDirectChat()
                color: Theme.colors.accent
                opacity: chats.newContact.opening.busy ? 0.6 : 1
                border.width: activeFocus ? 3 : 0
                border.color: Theme.colors.textPrimary
                KeyNavigation.backtab: loginField
                Keys.onTabPressed: screen.focusList()
                Keys.onReturnPressed: chats.newContact.openDirectChat()
                Keys.onEnterPressed: chats.newContact.openDirectChat()
                Keys.onSpacePressed: chats.newContact.openDirectChat()
                Keys.onEscapePressed: screen.closeField(
                    () => chats.handleAction(ChatsController.NewContactAction))

                BusyIndicator {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: chats.newContact.opening.busy
                    running: visible
                    palette.dark: "white"
                }
                LineIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: !chats.newContact.opening.busy
                    name: "arrowForward"
                    color: "white"
                }
                TapHandler {
                    enabled: !chats.newContact.opening.busy
                    onTapped: chats.newContact.openDirectChat()
                }
            }
        }

        Label {
            width: parent.width
            objectName: "directChatError"
            visible: text.length > 0
            text: chats.newContact.opening.errorText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "#CB5D4D"
        }

        ZelkTextField {
            id: searchField
            objectName: "searchField"
            width: parent.width
            visible: chats.searchOpen
            placeholderText: "Поиск по чатам..."
            leftPadding: 44
            rightPadding: 44
            text: chats.searchText
            onTextChanged: chats.searchText = text
            EnterKey.type: Qt.EnterKeySearch
            onVisibleChanged: if (visible) forceActiveFocus()
            Keys.onDownPressed: screen.focusList()
            Keys.onEscapePressed: screen.closeField(() => chats.toggleSearch())

            LineIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "search"
                color: Theme.colors.textSecondary
            }
            LineIcon {
                objectName: "clearSearch"
                Accessible.role: Accessible.Button
                Accessible.name: "Очистить поиск"
                Accessible.onPressAction: searchField.clear()
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                visible: searchField.text.trim().length > 0
                name: "close"
                color: Theme.colors.textSecondary

                TapHandler {
                    onTapped: searchField.clear()
                }
            }
        }

        Row {
            spacing: 8

            Repeater {
                model: ["Все", "Личные", "Группы"]

                Rectangle {
                    required property string modelData
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData
                    required property int index
                    readonly property bool selected: chats.selectedTab === index

                    width: tabLabel.implicitWidth + 32
                    height: 36
                    radius: 18
                    color: selected ? Theme.colors.accent : Theme.colors.surfaceMuted

                    Text {
                        id: tabLabel
                        anchors.centerIn: parent
                        text: parent.modelData
                        color: parent.selected ? "white" : Theme.colors.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    TapHandler {
                        onTapped: chats.selectedTab = parent.index
                    }
                }
            }
        }
    }

    Item {
        id: listArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: top.bottom
        anchors.topMargin: 8
        anchors.bottom: bottomNav.top

        BusyIndicator {
            anchors.centerIn: parent
            visible: chats.loading
            running: visible
            palette.dark: Theme.colors.accent
        }

        Label {
            objectName: "listMessage"
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: !chats.loading && text.length > 0
            text: chats.errorText.length > 0 ? "Ошибка загрузки: " + chats.errorText
                                             : chats.emptyText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: Theme.colors.textSecondary
        }

        ListView {
            id: list
            objectName: "chatList"
            anchors.fill: parent
            clip: true
            visible: !chats.loading && chats.errorText.length === 0
            model: chats.rows
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            onMovementStarted: screen.forceActiveFocus()
            onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
            Keys.onReturnPressed: openCurrent()
            Keys.onEnterPressed: openCurrent()

            function openCurrent() {
                if (currentIndex >= 0)
                    AppContext.appRouter.showChat(
                        chats.chatLocationOf(chats.rows.contactAt(currentIndex).roomId))
            }

            delegate: LightChatTile {
                width: ListView.view.width
                selected: roomId === AppContext.appRouter.openRoomId
                keyboardCurrent: ListView.isCurrentItem && list.activeFocus
                onTapped: roomId => {
                    screen.forceActiveFocus()
                    AppContext.appRouter.showChat(chats.chatLocationOf(roomId))
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.colors.border
                }
            }
        }
    }

    ChatsBottomNav {
        id: bottomNav
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        router: AppContext.appRouter
    }

    InboxDropArea {
        objectName: "inboxDropArea"
        anchors.fill: parent
    }

    FloatingNotice {
        id: notice
        objectName: "floatingNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: bottomNav.top
        anchors.bottomMargin: 16
    }
}
