#pragma once

#include "core/PendingOperation.h"
#include "features/chats/GroupCandidateListModel.h"
#include "theme/ZelkThemeColors.h"
#include "zelkcore.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class AppContext;
class InboxController;
class RoomsApi;
class SessionController;

// The create-group sheet's state: the title, the member search, the chosen members among the
// user's direct contacts, and the request that creates the group. Lives as long as the sheet;
// takes the shared holders from the composition root and the candidates from the inbox once,
// when it is created.
class ZELKCORE_EXPORT CreateGroupController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::GroupCandidateListModel* candidates READ candidates CONSTANT)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY titleChanged)
    Q_PROPERTY(
        QString memberSearch READ memberSearch WRITE setMemberSearch NOTIFY memberSearchChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    // Busy while the group is created; its error line shows under the list.
    Q_PROPERTY(zelk::PendingOperation* creation READ creation CONSTANT)
    // The sheet is always drawn in the light colours, whatever the app's theme.
    Q_PROPERTY(zelk::ZelkThemeColors colors READ colors CONSTANT)

public:
    // Over the holders of the current composition root.
    explicit CreateGroupController(QObject* parent = nullptr);
    explicit CreateGroupController(AppContext& context, QObject* parent = nullptr);

    GroupCandidateListModel* candidates() { return &m_candidates; }
    QString memberSearch() const { return m_memberSearch; }
    void setMemberSearch(const QString& search);
    QString counterText() const;
    QString emptyText() const;
    PendingOperation* creation() const { return m_creation; }
    ZelkThemeColors colors() const;

    Q_INVOKABLE void toggle(const QString& userId);
    // Checks the title and the members, then creates the group; on success refreshes the
    // inbox and asks for the new chat to be shown, else sets the error.
    Q_INVOKABLE void create();

signals:
    void titleChanged();
    void memberSearchChanged();
    void listChanged();
    // The group exists: the sheet closes and the screen pushes `location`, its chat.
    void chatRequested(const QString& location);

private:
    QCoro::Task<> createGroup(QStringList userIds, QString title, QString token);

    const RoomsApi& m_rooms;
    QPointer<SessionController> m_session;
    QPointer<InboxController> m_inbox;
    GroupCandidateListModel m_candidates;
    PendingOperation* const m_creation;
    QString m_title;
    QString m_memberSearch;
};

} // namespace zelk
