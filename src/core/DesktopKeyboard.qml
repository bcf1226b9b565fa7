import QtQuick
import QtQuick.Controls
import Zelk

// The app-wide keys of the desktop window: search, a new contact and switching
// conversations reach the inbox at the bottom of the router's stack; F1 or Ctrl+/ lists
// every key in the "Сочетания клавиш" sheet.
Item {
    id: keyboard

    required property RouterView view
    readonly property AppRouter router: view.router
    // The "Сочетания клавиш" sheet, made when first asked for: most sessions never open it.
    property ShortcutsSheet sheet: null

    // The inbox screen of the stack's bottom frame, when it is one.
    function inboxScreen() {
        const bottom = view.depth > 0 ? view.get(0, StackView.DontLoad) : null
        return bottom !== null && bottom.page.screen === "ChatsScreen" ? bottom.screen : null
    }

    // Shows the inbox (closing a conversation laid over it in a narrow window) and runs
    // `action` on it.
    function onInbox(action) {
        const inbox = inboxScreen()
        if (inbox === null)
            return
        if (router.openRoomId.length > 0 && !view.wide)
            router.back()
        else if (view.depth > 1 && router.openRoomId.length === 0)
            return
        action(inbox)
    }

    function switchConversation(step) {
        const inbox = inboxScreen()
        const open = router.openRoomId
        if (inbox === null || open.length === 0)
            return
        const next = inbox.neighbourRoom(open, step)
        if (next.length > 0)
            router.showChat(router.chatLocation(next))
    }

    Shortcut {
        sequences: ["Ctrl+K"]
        onActivated: keyboard.onInbox(inbox => inbox.startSearch())
    }
    Shortcut {
        sequences: ["Ctrl+N"]
        onActivated: keyboard.onInbox(inbox => inbox.openNewContact())
    }
    Shortcut {
        sequences: ["Alt+Up"]
        onActivated: keyboard.switchConversation(-1)
    }
    Shortcut {
        sequences: ["Alt+Down"]
        onActivated: keyboard.switchConversation(1)
    }
    Shortcut {
        sequences: ["F1", "Ctrl+/"]
        onActivated: {
            if (keyboard.sheet === null)
                keyboard.sheet = sheetEntry.createObject(keyboard)
            keyboard.sheet.open()
        }
    }

    Component {
        id: sheetEntry

        ShortcutsSheet {
            objectName: "shortcutsSheet"
        }
    }
}
