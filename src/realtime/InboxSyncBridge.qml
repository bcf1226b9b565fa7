import QtQuick

// App-wide inbox synchroniser around the router's pages. For now it passes its content
// through unchanged.
Item {
}
