import QtQuick
import Zelk

// The delivery mark of the user's own last message: one tick for sent, two for received,
// two in the accent colour once read.
DeliveryCheckIcon {
    property bool read

    size: 13
    color: read ? Theme.colors.accent : Theme.colors.textSecondary
}
