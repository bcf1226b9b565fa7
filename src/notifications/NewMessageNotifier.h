#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class AppContext;
class AppLifecycle;
class AppRouter;
class DesktopNotifier;
class InboxController;

// Tells the desktop about new messages while the app's window is on screen but the user works
// in another window: each message the inbox synchroniser announces becomes a desktop notice
// (the room's name as title, the message's preview as body), one per room, the newest
// replacing the older. None while the window is active (the banner shows it), none for the
// conversation that is open, none when the desktop has no notification service. Activating a
// notice opens its conversation and asks for the window.
class ZELKCORE_EXPORT NewMessageNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Whether the app's window has the keyboard; bound by the window.
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY windowActiveChanged)

public:
    // Over the holders of the current composition root.
    explicit NewMessageNotifier(QObject* parent = nullptr);
    explicit NewMessageNotifier(AppContext& context, QObject* parent = nullptr);

    bool windowActive() const { return m_windowActive; }
    void setWindowActive(bool active);

    // A message of `roomId` from `senderId` was announced with `preview`.
    Q_INVOKABLE void announce(const QString& roomId, const QString& senderId,
                              const QString& preview);

signals:
    void windowActiveChanged();
    // The user activated a notice: the window comes forward.
    void windowRequested();

private:
    void openChat(const QString& roomId);
    // The room's name as the inbox shows it, or the sender when the inbox has no such row.
    QString titleOf(const QString& roomId, const QString& senderId) const;

    QPointer<DesktopNotifier> m_notifier;
    AppLifecycle* m_lifecycle;
    AppRouter* m_router;
    InboxController* m_inbox;
    bool m_windowActive = true;
};

} // namespace zelk
