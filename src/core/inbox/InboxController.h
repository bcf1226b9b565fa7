#pragma once

#include "core/Session.h"
#include "core/SharedTask.h"
#include "core/async/AsyncValue.h"
#include "core/inbox/RoomActivityMap.h"
#include "models/ChatMessage.h"
#include "models/Contact.h"
#include "zelkcore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace zelk {

class ApiClient;
class SessionController;

// The inbox: one Contact per room of the signed-in user, loaded from the service and laid
// over with what the app itself learnt since (messages sent or received, statuses raised),
// so that a room shows its newest message at once. Publishes a whole new state on every
// change, and tells listeners when only one row of it changed. The controller never
// reorders the list; screens sort it.
class ZELKCORE_EXPORT InboxController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.contactsProvider")
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    using State = AsyncValue<QList<Contact>>;

    InboxController(ApiClient& apiClient, SessionController& session, QObject* parent = nullptr);

    State state() const { return m_state; }
    // The list of the current state; empty while loading or failed.
    QList<Contact> contacts() const;
    // The position of the only contact the latest state change replaced, or -1 when the list
    // may differ in any way. Listeners update that one row instead of comparing every row.
    qsizetype changedIndex() const { return m_changedIndex; }
    bool isLoading() const { return m_state.isLoading(); }
    bool hasError() const { return m_state.hasError(); }
    QString errorText() const { return m_state.errorText(); }

    // Reloads from the service. Calls made while a refresh for the same session runs share
    // it. A failure keeps the list shown (or, without one, sets the error state) and is
    // passed on.
    QCoro::Task<QList<Contact>> refresh();
    // The list shown when there is one, else a refresh.
    QCoro::Task<QList<Contact>> ensureLoaded();
    // Forgets everything: an empty list and no local knowledge. Used on sign-out.
    void clear();
    // `message` is now the latest known message of its room, shown with `preview`
    // (see buildListPreview).
    void applyMessage(const ChatMessage& message, const QString& preview);
    // Raises the status shown for the room's latest message when it is that message.
    void applyDeliveryStatus(const QString& deliveryStatus, const QString& messageId,
                             const QString& roomId);

    // Follows the signed-in identity from now on, starting with the current session:
    // signing out clears the inbox; a new token, user or device refreshes it.
    void followSession();

signals:
    void stateChanged(const zelk::InboxController::State& previous,
                      const zelk::InboxController::State& next);

private:
    QCoro::Task<QList<Contact>> loadContacts(QString token);
    void applyActivity(const QString& roomId, const RoomActivity& activity);
    void emitMerged(const QString& roomId);
    // `changedIndex`: the one row that differs from the current list, or -1.
    void setState(State next, qsizetype changedIndex = -1);
    // The row of the room in the current list; negative when absent or in several rows.
    qsizetype indexOfRoom(const QString& roomId);
    bool isCurrentToken(const QString& token) const;
    void reactToSession(const std::optional<Session>& previous, const Session& next);

    ApiClient& m_apiClient;
    SessionController& m_session;
    State m_state = State::loading();
    RoomActivityMap m_activities;
    qsizetype m_changedIndex = -1;
    // After a one-row change, the list it replaced; it differs from the current one only in
    // the row at m_changedIndex.
    QList<Contact> m_spare;
    // Counts state changes, to tell whether a listener made another one.
    quint64 m_changeCount = 0;
    // Row of each room of the current list, built when first needed after a new list.
    QHash<QString, qsizetype> m_indexOfRoom;
    bool m_roomsIndexed = false;
    SharedTask<QList<Contact>> m_refresh;
    // The token of the refresh that m_refresh runs, so that another session starts afresh.
    QString m_refreshToken;
};

} // namespace zelk
