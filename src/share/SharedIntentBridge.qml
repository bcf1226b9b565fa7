import QtQuick

// App-wide receiver of items shared from other applications, the outermost wrapper of the
// router's pages. For now it passes its content through unchanged.
Item {
}
