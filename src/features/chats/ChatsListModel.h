#pragma once

#include "core/inbox/SortedRows.h"
#include "features/chats/ContactFilter.h"
#include "features/chats/RowChange.h"
#include "zelkcore.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The rows of the inbox screen: the inbox filtered by tab and search, newest first, with
// each row's texts and marks ready to draw. Every change becomes the smallest model change
// it can (rows updated in place, one row inserted, removed or moved), else a reset.
class ZELKCORE_EXPORT ChatsListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ChatsController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RoomIdRole = Qt::UserRole + 1,
        KindRole,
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
    };
    Q_ENUM(Role)

    explicit ChatsListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_shown.size()); }
    Contact contactAt(int row) const { return m_rows.at(m_shown.at(row)).contact; }

    void setContacts(const QList<Contact>& contacts);
    // Shows `contacts` when only the row at `index` may differ from the list shown: that row
    // is updated, moved, inserted or removed on its own. False, changing nothing, when the
    // list shown has other rooms.
    bool updateContact(const QList<Contact>& contacts, qsizetype index);
    void setFilter(ChatsTab tab, const QString& searchInput);
    void setCurrentUserId(const QString& userId);
    void setServerUrl(const QUrl& serverUrl);
    void setHighlighted(const QString& roomId, bool highlighted);

signals:
    void countChanged();

private:
    bool hasSameRooms(const QList<Contact>& contacts) const;
    void replaceEntries(const QList<Contact>& contacts);
    void updateEntry(qsizetype entry, const Contact& contact);
    void refilter();
    QList<qsizetype> filteredEntries() const;
    void showRows(const QList<qsizetype>& shown, const SortedRows<IndexedContact>& previous);
    void applyRowChange(const RowChange& change, const QList<qsizetype>& shown);
    void emitRowsChanged(qsizetype first, qsizetype last);
    qsizetype rowOfRoom(const QString& roomId) const;

    // The contacts in the inbox's order with their sort and search keys, and all of them in
    // drawing order, so a filter change needs no sort.
    SortedRows<IndexedContact> m_rows;
    QHash<QString, qsizetype> m_entryOfRoom;
    // The positions shown, in drawing order.
    QList<qsizetype> m_shown;
    ChatsTab m_tab = ChatsTab::All;
    QString m_search;
    QString m_query;
    QString m_currentUserId;
    QUrl m_serverUrl;
    QSet<QString> m_highlighted;
};

} // namespace zelk
