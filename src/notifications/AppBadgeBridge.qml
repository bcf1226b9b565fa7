import QtQuick

// App-wide dock-badge updater around the router's pages. For now it passes its content
// through unchanged.
Item {
}
