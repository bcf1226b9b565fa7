import QtQuick
import QtQuick.Controls
import Zelk

// Under a post: the heart button, the other reactions as chips, and "Еще" for the rest.
Flow {
    id: bar

    required property var message
    readonly property var heart: WallText.heartReaction(message)

    signal heartToggled
    signal moreRequested

    spacing: 8

    Rectangle {
        objectName: "wallHeartButton"
        width: heartRow.implicitWidth + 24
        height: 36
        radius: 18
        color: bar.heart.reactedByMe ? Qt.rgba(0.94, 0.39, 0.24, 0.14) : Theme.colors.surfaceMuted

        Row {
            id: heartRow
            anchors.centerIn: parent
            spacing: 6
            LineIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: bar.heart.reactedByMe ? "heartFilled" : "heart"
                color: bar.heart.reactedByMe ? "#F0643C" : Theme.colors.textSecondary
            }
            Text {
                objectName: "wallHeartLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: bar.heart.count >= 1 ? bar.heart.count : "Нравится"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.colors.textPrimary
            }
        }
        TapHandler {
            onTapped: bar.heartToggled()
        }
    }

    Repeater {
        model: WallText.otherReactions(bar.message)

        Rectangle {
            required property var modelData
            objectName: "wallReactionChip"
            width: chipText.implicitWidth + 20
            height: 36
            radius: 18
            color: modelData.reactedByMe ? Qt.rgba(0.94, 0.39, 0.24, 0.14)
                                         : Theme.colors.surfaceMuted
            border.width: modelData.reactedByMe ? 1 : 0
            border.color: "#F0643C"

            Text {
                id: chipText
                anchors.centerIn: parent
                text: parent.modelData.emoji + " " + parent.modelData.count
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.colors.textPrimary
            }
        }
    }

    Rectangle {
        objectName: "wallMoreButton"
        width: moreRow.implicitWidth + 24
        height: 36
        radius: 18
        color: Theme.colors.surfaceMuted

        Row {
            id: moreRow
            anchors.centerIn: parent
            spacing: 6
            LineIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "addReaction"
                color: Theme.colors.textSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Еще"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.colors.textPrimary
            }
        }
        TapHandler {
            onTapped: bar.moreRequested()
        }
    }
}
