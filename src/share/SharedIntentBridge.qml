import QtQuick
import Zelk

// App-wide receiver of items shared from outside the app, the outermost wrapper of the
// router's pages: shared items become the pending share and open the share screen; another
// start of the app brings this window forward.
Item {
    id: bridge

    SharedIntentController {
        onWindowRequested: {
            const window = bridge.Window.window;
            if (!window)
                return;
            if (window.visibility === Window.Minimized)
                window.showNormal();
            window.raise();
            window.requestActivate();
        }
    }
}
