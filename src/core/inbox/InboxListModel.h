#pragma once

#include "core/inbox/InboxController.h"
#include "core/inbox/InboxFilter.h"
#include "core/inbox/RowChange.h"
#include "core/inbox/SortedRows.h"
#include "zelkcore.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

class QTimer;

namespace zelk {

class SessionController;

// The inbox's rooms as a list a screen shows: the inbox itself, the forward picker or the
// share target (`mode`), filtered by `tab` and `searchText`, with each row's texts and marks
// ready to draw. Like a proxy model it keeps two positions per room: its source row in the
// inbox holder's list and its view row here. Every change of the holder becomes the smallest
// model change it can (rows updated in place, one row inserted, removed or moved), else a
// reset. In the inbox, a row whose last message just came from somebody else is highlighted
// for a while.
class ZELKCORE_EXPORT InboxListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int highlightDuration MEMBER m_highlightDuration NOTIFY highlightDurationChanged)

public:
    enum Mode { Inbox, ForwardPicker, ShareTarget };
    Q_ENUM(Mode)
    enum Tab { AllTab, ContactsTab, GroupsTab };
    Q_ENUM(Tab)
    enum Role {
        RoomIdRole = Qt::UserRole + 1,
        KindRole,
        LabelRole,
        UserIdRole,
        AboutRole,
        // The label, or a stand-in for a nameless room.
        TitleRole,
        PreviewRole,
        TimeRole,
        UnreadCountRole,
        UnreadTextRole,
        // "unread", "tick" or "none": what the row's lower right corner shows.
        MarkRole,
        TickDoubleRole,
        TickAccentRole,
        // Absolute avatar address, or "".
        AvatarUrlRole,
        AvatarColorRole,
        InitialsRole,
        HighlightedRole,
        // The whole Contact value.
        ContactRole,
    };
    Q_ENUM(Role)

    // Created from QML: over the inbox, the signed-in user and the service of the current
    // composition root.
    explicit InboxListModel(QObject* parent = nullptr);
    // Over `inbox` (none: rows come from setContacts only), drawing the marks of the user
    // `session` holds.
    InboxListModel(InboxController* inbox, SessionController* session, const QUrl& serverUrl,
                   QObject* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    int count() const { return static_cast<int>(m_shown.size()); }
    Q_INVOKABLE zelk::Contact contactAt(int viewRow) const {
        return m_rows.at(m_shown.at(viewRow)).contact;
    }
    // Whether the row of `roomId` is drawn highlighted now.
    Q_INVOKABLE bool isHighlighted(const QString& roomId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows `contacts`, the holder's list, as the smallest change from the rows shown.
    void setContacts(const QList<Contact>& contacts);
    // Shows `contacts` when only the one at `sourceRow` may differ from the list shown: that
    // row is updated, moved, inserted or removed on its own. False, changing nothing, when the
    // list shown has other rooms.
    bool updateContact(const QList<Contact>& contacts, qsizetype sourceRow);

signals:
    void modeChanged();
    void tabChanged();
    void searchTextChanged();
    void countChanged();
    void highlightDurationChanged();

private:
    void showState(const InboxController::State& previous, const InboxController::State& next);
    void highlightNews(const InboxController::State& previous, const InboxController::State& next);
    void highlightRoom(const QString& roomId);
    void redrawHighlight(const QString& roomId);
    void setCurrentUserId(const QString& userId);
    void setFilter(const InboxFilter& filter);
    bool hasSameRooms(const QList<Contact>& contacts) const;
    void replaceEntries(const QList<Contact>& contacts);
    void updateEntry(qsizetype sourceRow, const Contact& contact);
    void refilter();
    QList<qsizetype> filteredEntries(const SortedRows<IndexedContact>& rows) const;
    // Tells the view of `change` around `commit`, which puts the new rows in place.
    template <typename Commit> void showChange(const RowChange& change, Commit commit);
    void emitRowsChanged(qsizetype firstViewRow, qsizetype lastViewRow);
    qsizetype viewRowOfRoom(const QString& roomId) const;

    QPointer<InboxController> m_inbox;
    QPointer<SessionController> m_session;
    const QUrl m_serverUrl;
    // The contacts by source row with their sort and search keys, and all of them in drawing
    // order, so a filter change needs no sort.
    SortedRows<IndexedContact> m_rows;
    QHash<QString, qsizetype> m_sourceRowOfRoom;
    // The source rows shown, in view order.
    QList<qsizetype> m_shown;
    Mode m_mode = Inbox;
    Tab m_tab = AllTab;
    QString m_searchText;
    InboxFilter m_filter;
    QString m_currentUserId;
    QHash<QString, QTimer*> m_highlightTimers;
    int m_highlightDuration = 5000;
};

} // namespace zelk
