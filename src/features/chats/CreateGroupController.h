#pragma once

#include "core/SessionController.h"
#include "core/inbox/InboxController.h"
#include "features/chats/GroupCandidateListModel.h"
#include "theme/ZelkThemeColors.h"
#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class RoomsApi;

// The create-group sheet's state: the title, the member search, the chosen members among the
// user's direct contacts, and the request that creates the group. Lives as long as the sheet;
// the candidates are taken from the inbox once, when the inbox is given.
class ZELKCORE_EXPORT CreateGroupController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::InboxController* inbox READ inbox WRITE setInbox NOTIFY inboxChanged)
    Q_PROPERTY(zelk::SessionController* session MEMBER m_session NOTIFY sessionChanged)
    Q_PROPERTY(QUrl serverUrl READ serverUrl WRITE setServerUrl NOTIFY serverUrlChanged)
    Q_PROPERTY(zelk::GroupCandidateListModel* candidates READ candidates CONSTANT)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY titleChanged)
    Q_PROPERTY(
        QString memberSearch READ memberSearch WRITE setMemberSearch NOTIFY memberSearchChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY creatingChanged)
    // The sheet is always drawn in the light colours, whatever the app's theme.
    Q_PROPERTY(zelk::ZelkThemeColors colors READ colors CONSTANT)

public:
    explicit CreateGroupController(QObject* parent = nullptr);

    InboxController* inbox() const { return m_inbox; }
    void setInbox(InboxController* inbox);
    QUrl serverUrl() const { return m_serverUrl; }
    void setServerUrl(const QUrl& serverUrl);
    GroupCandidateListModel* candidates() { return &m_candidates; }
    QString memberSearch() const { return m_memberSearch; }
    void setMemberSearch(const QString& search);
    QString counterText() const;
    QString emptyText() const;
    QString error() const { return m_error; }
    bool creating() const { return m_creating; }
    ZelkThemeColors colors() const;
    // The rooms facade for creating the group; the composition root's one when not set.
    void setRoomsApi(const RoomsApi* rooms) { m_rooms = rooms; }

    Q_INVOKABLE void toggle(const QString& userId);
    // Checks the title and the members, then creates the group; on success refreshes the
    // inbox and asks for the new chat to be shown, else sets the error.
    Q_INVOKABLE void create();

signals:
    void inboxChanged();
    void sessionChanged();
    void serverUrlChanged();
    void titleChanged();
    void memberSearchChanged();
    void listChanged();
    void errorChanged();
    void creatingChanged();
    // The group exists: the sheet closes and the screen pushes `location`, its chat.
    void chatRequested(const QString& location);

private:
    QCoro::Task<> createGroup(QStringList userIds, QString title, QString token);
    void setError(const QString& error);
    void setCreating(bool creating);

    QPointer<InboxController> m_inbox;
    QPointer<SessionController> m_session;
    const RoomsApi* m_rooms = nullptr;
    QUrl m_serverUrl;
    GroupCandidateListModel m_candidates;
    QString m_title;
    QString m_memberSearch;
    QString m_error;
    bool m_creating = false;
};

} // namespace zelk
