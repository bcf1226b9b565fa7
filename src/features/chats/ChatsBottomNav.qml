import QtQuick
import Zelk

// The inbox's bottom bar: chats (here), calls and the user's wall.
Rectangle {
    id: bar

    required property AppRouter router

    height: 68
    color: Theme.colors.surface

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.colors.border
    }

    Row {
        anchors.fill: parent
        anchors.topMargin: 1

        BottomNavItem {
            width: bar.width / 3
            height: parent.height
            iconName: "home"
            label: "Чаты"
            active: true
        }
        BottomNavItem {
            width: bar.width / 3
            height: parent.height
            iconName: "phone"
            label: "Звонки"
            onClicked: bar.router.go("/calls")
        }
        BottomNavItem {
            width: bar.width / 3
            height: parent.height
            iconName: "article"
            label: "Моя стена"
            onClicked: bar.router.go("/profile")
        }
    }
}
