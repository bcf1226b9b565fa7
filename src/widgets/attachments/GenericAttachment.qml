import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelk

// A file as a row: its icon, name and details; a tap opens the file's address in the
// browser.
Item {
    id: row

    property string iconName: "file"
    property string title
    property string subtitle
    property string address
    readonly property string href: AttachmentFormat.resolveMediaHref(address)

    implicitWidth: 280
    implicitHeight: 48

    RowLayout {
        anchors.fill: parent
        spacing: 10

        Rectangle {
            Layout.preferredWidth: 42
            Layout.preferredHeight: 42
            radius: 12
            color: Theme.colors.mediaPlaceholder

            LineIcon {
                anchors.centerIn: parent
                width: 22
                height: 22
                name: row.iconName
                color: Theme.colors.accent
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: row.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.colors.textPrimary
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.colors.textSecondary
            }
        }

        LineIcon {
            visible: row.address !== ""
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            name: "openInNew"
            color: Theme.colors.textSecondary
        }
    }

    TapHandler {
        enabled: row.href !== ""
        onTapped: AppContext.urlOpener.open(row.href)
    }
}
