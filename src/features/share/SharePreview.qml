import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// What is about to be sent: its title, the kinds of its items and the comment to go with it.
ZelkCard {
    id: preview

    required property ShareTargetController controller

    implicitHeight: content.implicitHeight + 32

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 6

        Label {
            objectName: "shareTitle"
            Layout.fillWidth: true
            text: preview.controller.title
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.ExtraBold
            color: Theme.colors.textPrimary
        }
        Label {
            objectName: "shareItemKinds"
            Layout.fillWidth: true
            text: preview.controller.itemKinds
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.colors.textSecondary
        }
        // One to three lines, then the comment scrolls.
        ScrollView {
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.preferredHeight: Math.min(comment.implicitHeight,
                                             3 * lineMetrics.height + comment.topPadding
                                             + comment.bottomPadding)
            enabled: !preview.controller.sending.busy

            TextArea {
                id: comment
                objectName: "shareCommentField"
                placeholderText: "Комментарий к отправке"
                placeholderTextColor: Theme.colors.textSecondary
                wrapMode: TextEdit.Wrap
                onTextChanged: preview.controller.comment = text
                font: Theme.bodyLarge
                color: Theme.colors.textPrimary
                selectionColor: Theme.colors.accent
                selectedTextColor: "#ffffff"
                leftPadding: 14
                rightPadding: 14
                topPadding: 10
                bottomPadding: 10

                FontMetrics {
                    id: lineMetrics
                    font: comment.font
                }

                background: Rectangle {
                    radius: 14
                    color: Theme.colors.inputFill
                    border.width: comment.activeFocus ? 1.2 : 1
                    border.color: comment.activeFocus ? Theme.colors.accent : Theme.inputBorder
                }
            }
        }
    }
}
