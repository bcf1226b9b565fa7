import QtQuick
import Zelk

// A flat card: the surface colour, a one-pixel border and large rounded corners.
Rectangle {
    radius: 24
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.border
}
