import QtQuick
import QtQuick.Controls

ApplicationWindow {
    title: "ZELK Messenger"
    width: 480
    height: 820
    visible: true
}
