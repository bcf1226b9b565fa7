import QtQuick
import QtQuick.Controls
import Zelk

// App-wide inbox synchroniser around the router's pages. New messages polled while no
// conversation shows them raise a banner at the top of the window; it lives in the window's
// overlay layer so that it shows above sheets, dialogs and menus. While the user works in
// another window they also go to the desktop's notifications.
Item {
    id: bridge

    objectName: "inboxSyncBridge"

    // The banner shown now, an entry of the overlay layer.
    property InboxTopBanner banner: null

    function showBanner() {
        removeBanner();
        if (sync.bannerText === "" || !Overlay.overlay)
            return;
        banner = bannerEntry.createObject(bridge, { text: sync.bannerText });
        banner.open();
    }

    function removeBanner() {
        if (banner)
            banner.destroy();
        banner = null;
    }

    function bringWindowForward() {
        const window = Window.window;
        if (!window)
            return;
        if (window.visibility === Window.Minimized)
            window.showNormal();
        window.raise();
        window.requestActivate();
    }

    Component.onDestruction: removeBanner()

    InboxSyncController {
        id: sync
        objectName: "inboxSync"
        onBannerChanged: bridge.showBanner()
        onMessageAnnounced: (roomId, senderId, preview) => notifier.announce(roomId, senderId, preview)
    }

    NewMessageNotifier {
        id: notifier
        windowActive: bridge.Window.active
        onWindowRequested: bridge.bringWindowForward()
    }

    Component {
        id: bannerEntry

        InboxTopBanner {
            onTapped: sync.removeBanner()
        }
    }
}
