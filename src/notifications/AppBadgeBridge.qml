import QtQuick
import Zelk

// App-wide badge updater around the router's pages: the application's icon shows the inbox's
// unread total.
Item {
    AppBadgeController {
    }
}
