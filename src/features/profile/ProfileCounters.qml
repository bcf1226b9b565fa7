import QtQuick
import Zelk

// Three counters in one card: posts, friends (always none yet) and followers.
ZelkCard {
    id: card

    property int postCount
    property int followerCount

    implicitHeight: 76
    radius: 20

    Row {
        anchors.fill: parent

        Repeater {
            model: [
                { value: card.postCount, label: "Публикации", name: "postCount" },
                { value: 0, label: "Друзья", name: "friendCount" },
                { value: card.followerCount, label: "Подписчики", name: "followerCount" }
            ]

            Column {
                required property var modelData
                width: card.width / 3
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    objectName: parent.modelData.name
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: parent.modelData.value
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Black
                    color: Theme.colors.textPrimary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: parent.modelData.label
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
}
