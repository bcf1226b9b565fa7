#pragma once

#include "core/PendingOperation.h"
#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class AppContext;
class InboxController;
class RoomsApi;
class SessionController;

// The inbox's new-contact panel: whether it is open, the login typed in it, and the request
// that opens (creating when needed) the direct chat with that user.
class ZELKCORE_EXPORT NewContactController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ChatsController")
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY panelOpenChanged)
    Q_PROPERTY(QString loginInput MEMBER m_loginInput NOTIFY loginInputChanged)
    // Busy while the chat is being opened; its error line shows under the panel.
    Q_PROPERTY(zelk::PendingOperation* opening READ opening CONSTANT)

public:
    NewContactController(AppContext& context, QObject* parent = nullptr);

    bool panelOpen() const { return m_panelOpen; }
    PendingOperation* opening() const { return m_opening; }

    // Opens or closes the panel, dropping the last error.
    void togglePanel();
    // Opens the direct chat with the user whose login is typed; on success closes the panel
    // and asks for the chat to be shown. A blank login, or no session, does nothing.
    Q_INVOKABLE void openDirectChat();

signals:
    void panelOpenChanged();
    void loginInputChanged();
    // The screen pushes `location`, the opened chat.
    void chatRequested(const QString& location);
    // Asks the screen to drop keyboard focus.
    void keyboardDismissRequested();

private:
    QCoro::Task<> openWith(QString login, QString token);
    void setPanelOpen(bool open);

    const RoomsApi& m_rooms;
    QPointer<SessionController> m_session;
    QPointer<InboxController> m_inbox;
    PendingOperation* const m_opening;
    bool m_panelOpen = false;
    QString m_loginInput;
};

} // namespace zelk
