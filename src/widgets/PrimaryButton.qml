import QtQuick
import QtQuick.Controls
import Zelk

// The full-width main action of a page. `action` is what it triggers; with no action the
// button is shown disabled.
ZelkMainButton {
    property string label

    text: label
    enabled: action !== null
}
