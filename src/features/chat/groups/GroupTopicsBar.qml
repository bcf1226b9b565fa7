import QtQuick
import QtQuick.Controls
import Zelk

// The strip under a group conversation's header: its topics as chips, the selected one
// highlighted, and the button that creates a topic.
Item {
    id: bar

    required property ChatRoomController controller

    implicitHeight: 40

    GroupTopicChips {
        id: chips
        topics: bar.controller.room.topics
        activeTopicId: bar.controller.room.activeTopicId
    }

    ListView {
        id: chipList
        objectName: "topicChips"
        anchors.left: parent.left
        anchors.right: createButton.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        height: 34
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: chips.chips
        delegate: GroupTopicChip {
            required property var modelData
            topicId: modelData.topicId
            label: modelData.title
            selected: modelData.topicId === chips.selectedTopicId
            onClicked: bar.controller.selectTopic(topicId)
        }
    }

    IconToolButton {
        id: createButton
        objectName: "createTopicButton"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        enabled: !bar.controller.room.isLoadingTopics
        iconName: bar.controller.room.isLoadingTopics ? "" : "plus"
        iconColor: Theme.colors.accent
        tooltip: "Создать тему"
        onClicked: newTopicDialog.open()

        BusyIndicator {
            anchors.centerIn: parent
            width: 22
            height: 22
            visible: bar.controller.room.isLoadingTopics
            running: visible
        }
    }

    NewTopicDialog {
        id: newTopicDialog
        onTitleChosen: title => bar.controller.createTopic(title)
    }
}
