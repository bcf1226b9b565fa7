/*
 * Turns a list of contacts into model rows through two levels of positions: m_rows stores the
 * contacts in the order given plus a sorted order over them, and m_shown lists the entries that
 * pass the tab and search. New contacts either update single entries or replace them all, a filter
 * change recomputes only m_shown, and the user and server setters only announce changed rows. When
 * rows appear, leave or move, m_shown is written between the matching begin and end calls. A row
 * number therefore holds only until the next change, while an entry number holds until the entries
 * are replaced.
 */
#include "features/chats/ChatsListModel.h"

#include "features/chats/ContactRowText.h"
#include "widgets/ContactAvatar.h"

#include <QHash>

#include <utility>

namespace zelk {

ChatsListModel::ChatsListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int ChatsListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : count();
}

QVariant ChatsListModel::data(const QModelIndex& index, int role) const {
    // Also rejects a row past the end, which keeps both lookups below within range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Contact& contact = m_rows.at(m_shown.at(index.row())).contact;
    switch (role) {
    case RoomIdRole:
        return contact.roomId;
    case KindRole:
        return contact.kind;
    case TitleRole:
        return contact.label.isEmpty() ? QStringLiteral("Без имени") : contact.label;
    case PreviewRole:
        return contactPreview(contact);
    case TimeRole:
        return formatContactTime(contact.lastMessageAt);
    case UnreadCountRole:
        return contact.unreadCount;
    case UnreadTextRole:
        return unreadBadgeText(contact.unreadCount);
    case MarkRole:
        // The mark depends on who is signed in, so setCurrentUserId has to announce the rows
        // again.
        switch (rowMarkFor(contact, m_currentUserId)) {
        case RowMark::UnreadBadge:
            return QStringLiteral("unread");
        case RowMark::DeliveryTick:
            return QStringLiteral("tick");
        case RowMark::None:
            break;
        }
        return QStringLiteral("none");
    case TickDoubleRole:
        return deliveryTickFor(contact.lastMessageDeliveryStatus).isDouble;
    case TickAccentRole:
        return deliveryTickFor(contact.lastMessageDeliveryStatus).isAccent;
    case AvatarUrlRole:
        return resolveAvatarUrl(contact.avatarUrl.value_or(QString()), m_serverUrl);
    case AvatarColorRole:
        // The room id is part of the seed, so rooms with equal labels can still differ in colour.
        return avatarColor(contact.roomId + contact.label);
    case InitialsRole:
        return initials(contact.label);
    case HighlightedRole:
        return m_highlighted.contains(contact.roomId);
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatsListModel::roleNames() const {
    return {
        {RoomIdRole, "roomId"},
        {KindRole, "kind"},
        {TitleRole, "title"},
        {PreviewRole, "preview"},
        {TimeRole, "time"},
        {UnreadCountRole, "unreadCount"},
        {UnreadTextRole, "unreadText"},
        {MarkRole, "mark"},
        {TickDoubleRole, "tickDouble"},
        {TickAccentRole, "tickAccent"},
        {AvatarUrlRole, "avatarUrl"},
        {AvatarColorRole, "avatarColor"},
        {InitialsRole, "initials"},
        {HighlightedRole, "highlighted"},
    };
}

void ChatsListModel::setContacts(const QList<Contact>& contacts) {
    // A state where a few rooms got new messages is shown row by row; more is a new list.
    constexpr qsizetype rowByRowLimit = 8;
    // Updating by entry number works only if both lists hold the same rooms at the same positions.
    if (hasSameRooms(contacts)) {
        QList<qsizetype> changed;
        // Stops at the ninth difference, as that already rules out single updates. With 8 changed
        // rooms each one goes through updateEntry; with 9 the whole list goes to replaceEntries.
        for (qsizetype entry = 0; entry < contacts.size() && changed.size() <= rowByRowLimit;
             ++entry) {
            if (!(m_rows.at(entry).contact == contacts.at(entry)))
                changed.append(entry);
        }
        if (changed.size() <= rowByRowLimit) {
            for (qsizetype entry : std::as_const(changed))
                updateEntry(entry, contacts.at(entry));
            // With no differences the loop above does nothing, so an identical list emits no
            // signal.
            return;
        }
    }
    replaceEntries(contacts);
}

bool ChatsListModel::updateContact(const QList<Contact>& contacts, qsizetype index) {
    // Only the room at `index` is compared, so the caller vouches for the others; a difference
    // elsewhere would go unnoticed. The index must also lie below the list size, since only
    // negative values are refused here.
    if (index < 0 || contacts.size() != m_rows.size() ||
        contacts.at(index).roomId != m_rows.at(index).contact.roomId)
        return false;
    if (!(m_rows.at(index).contact == contacts.at(index)))
        updateEntry(index, contacts.at(index));
    // True also when the contact was equal and nothing had to be updated.
    return true;
}

void ChatsListModel::setFilter(ChatsTab tab, const QString& searchInput) {
    // Compares the raw input. Adding a trailing space gets past this test but gives the same
    // m_query, so refilter then finds the same rows.
    if (m_tab == tab && m_search == searchInput)
        return;
    m_tab = tab;
    m_search = searchInput;
    m_query = searchQuery(searchInput);
    refilter();
}

void ChatsListModel::setCurrentUserId(const QString& userId) {
    if (m_currentUserId == userId)
        return;
    m_currentUserId = userId;
    // No roles are named, so views reread whole rows. With nothing shown the last row is -1 and no
    // signal is sent.
    emitRowsChanged(0, m_shown.size() - 1);
}

void ChatsListModel::setServerUrl(const QUrl& serverUrl) {
    if (m_serverUrl == serverUrl)
        return;
    m_serverUrl = serverUrl;
    // Relative avatar links resolve against this address, so rows already drawn need a reread.
    emitRowsChanged(0, m_shown.size() - 1);
}

void ChatsListModel::setHighlighted(const QString& roomId, bool highlighted) {
    // remove() tells whether the id was present, so both branches answer the same question: does
    // the set really change?
    const bool changed =
        highlighted ? !m_highlighted.contains(roomId) : m_highlighted.remove(roomId);
    if (highlighted)
        m_highlighted.insert(roomId);
    // The set also keeps ids of rooms that are filtered out or not loaded; their highlight shows
    // once the row appears, as data() looks it up by room id.
    const qsizetype row = rowOfRoom(roomId);
    if (changed && row >= 0)
        emit dataChanged(index(int(row)), index(int(row)), {HighlightedRole});
}

bool ChatsListModel::hasSameRooms(const QList<Contact>& contacts) const {
    if (contacts.size() != m_rows.size())
        return false;
    // Order counts: the same rooms in another order give false, because entry numbers must match
    // between the lists.
    for (qsizetype entry = 0; entry < contacts.size(); ++entry) {
        const QString& shown = m_rows.at(entry).contact.roomId;
        const QString& next = contacts.at(entry).roomId;
        // Strings that share one buffer are equal, which saves comparing characters for ids copied
        // from the same source.
        if (!shown.isSharedWith(next) && shown != next)
            return false;
    }
    return true;
}

void ChatsListModel::replaceEntries(const QList<Contact>& contacts) {
    // Unchanged rooms keep their parsed time and search text.
    QList<IndexedContact> entries;
    entries.reserve(contacts.size());
    QHash<QString, qsizetype> entryOfRoom;
    entryOfRoom.reserve(contacts.size());
    for (const Contact& contact : contacts) {
        // m_entryOfRoom still describes the old rows here; it is swapped only after this loop has
        // used it.
        const qsizetype previous = m_entryOfRoom.value(contact.roomId, -1);
        if (previous >= 0 && m_rows.at(previous).contact == contact)
            entries.append(m_rows.at(previous));
        else
            entries.append(IndexedContact::from(contact));
        // If a room id occurs twice, the later position wins in the lookup.
        entryOfRoom.insert(contact.roomId, entries.size() - 1);
    }
    // The old rows must outlive showRows: m_shown still holds positions in them, and until
    // applyRowChange assigns it those positions must not be used with m_rows.
    SortedRows<IndexedContact> previous = std::exchange(m_rows, {});
    m_rows.reset(std::move(entries));
    m_entryOfRoom = std::move(entryOfRoom);
    showRows(filteredEntries(), previous);
}

// One room's contact changed and nothing else: its row is found, and placed, by binary search.
void ChatsListModel::updateEntry(qsizetype entry, const Contact& contact) {
    // The old places are read before replace() runs, because a binary search for an entry relies
    // on the key it was sorted by.
    const qsizetype oldOrder = m_rows.placeOf(m_rows.order(), entry);
    const qsizetype oldRow = m_rows.placeOf(m_shown, entry);
    IndexedContact next = IndexedContact::from(contact);
    const qsizetype newOrder = m_rows.placeFor(m_rows.order(), next, entry, oldOrder);
    const bool shown = isShown(next, m_tab, m_query);
    // This is the row after the change, the number m_shown.move expects.
    const qsizetype row = shown ? m_rows.placeFor(m_shown, next, entry, oldRow) : -1;
    // Run exactly once on each path below, since it moves `next` away. It waits in a lambda so
    // that the contact changes only after the begin call, when views still have to see the old
    // state.
    const auto replace = [&] { m_rows.replace(entry, std::move(next), oldOrder, newOrder); };

    if (oldRow < 0 && shown) {
        beginInsertRows({}, int(row), int(row));
        replace();
        m_shown.insert(row, entry);
        endInsertRows();
        emit countChanged();
    } else if (oldRow >= 0 && !shown) {
        beginRemoveRows({}, int(oldRow), int(oldRow));
        replace();
        m_shown.removeAt(oldRow);
        endRemoveRows();
        emit countChanged();
    } else if (shown && row != oldRow) {
        // The model wants the destination counted before the row is taken out. Moving row 2 to row
        // 5 passes 6, while moving row 5 to row 2 passes 2.
        beginMoveRows({}, int(oldRow), int(oldRow), {}, int(row > oldRow ? row + 1 : row));
        replace();
        m_shown.move(oldRow, row);
        endMoveRows();
        // A move tells views only about the position, so the changed contents are announced
        // separately.
        emitRowsChanged(row, row);
    } else {
        // The row stays in place or stays hidden, so no structural signal is needed.
        replace();
        if (shown)
            emitRowsChanged(row, row);
    }
}

void ChatsListModel::refilter() {
    // Entry numbers can be compared directly here, as m_rows is the same before and after.
    const QList<qsizetype> shown = filteredEntries();
    const qsizetype previousCount = m_shown.size();
    // The rows keep their contents: only which of them are shown changes.
    applyRowChange(rowChange(m_shown, shown), shown);
    if (m_shown.size() != previousCount)
        emit countChanged();
}

QList<qsizetype> ChatsListModel::filteredEntries() const {
    QList<qsizetype> shown;
    shown.reserve(m_rows.size());
    // Walking the sorted order gives a sorted result without sorting again.
    for (qsizetype entry : m_rows.order()) {
        if (isShown(m_rows.at(entry), m_tab, m_query))
            shown.append(entry);
    }
    return shown;
}

void ChatsListModel::showRows(const QList<qsizetype>& shown,
                              const SortedRows<IndexedContact>& previous) {
    // Rows are compared by room id because entry numbers differ between the two lists: a new room
    // at the front shifts each later entry by one, though the rooms are the same.
    QStringList previousIds;
    previousIds.reserve(m_shown.size());
    for (qsizetype position : std::as_const(m_shown))
        previousIds.append(previous.at(position).contact.roomId);
    QStringList nextIds;
    nextIds.reserve(shown.size());
    for (qsizetype position : shown)
        nextIds.append(m_rows.at(position).contact.roomId);

    // The contacts shown so far, by room, to tell which kept rows changed.
    QHash<QString, const Contact*> previousContacts;
    // The pointers lead into `previous`, which the caller keeps alive until this method returns.
    previousContacts.reserve(m_shown.size());
    for (qsizetype position : std::as_const(m_shown))
        previousContacts.insert(previous.at(position).contact.roomId,
                                &previous.at(position).contact);

    const qsizetype previousCount = m_shown.size();
    const RowChange change = rowChange(previousIds, nextIds);
    applyRowChange(change, shown);
    // After a reset views reread everything, so only the other kinds need the per-row check.
    if (change.kind != RowChange::Reset) {
        for (qsizetype row = 0; row < m_shown.size(); ++row) {
            const Contact& contact = m_rows.at(m_shown.at(row)).contact;
            const Contact* before = previousContacts.value(contact.roomId);
            // A newly inserted room has no earlier contact and is skipped, since its insertion
            // already made views read it.
            if (before && !(*before == contact))
                emitRowsChanged(row, row);
        }
    }
    // Sent last, so listeners read the new count from a model that is already consistent.
    if (m_shown.size() != previousCount)
        emit countChanged();
}

void ChatsListModel::applyRowChange(const RowChange& change, const QList<qsizetype>& shown) {
    switch (change.kind) {
    case RowChange::Same:
        // The rooms match but their entry numbers may have shifted, so the list is assigned even
        // though no signal is due.
        m_shown = shown;
        break;
    case RowChange::Insert:
        beginInsertRows({}, int(change.to), int(change.to));
        m_shown = shown;
        endInsertRows();
        break;
    case RowChange::Remove:
        beginRemoveRows({}, int(change.from), int(change.from));
        m_shown = shown;
        endRemoveRows();
        break;
    case RowChange::Move:
        // The same counting rule as in updateEntry: a downward move passes one more than the final
        // row.
        beginMoveRows({}, int(change.from), int(change.from), {},
                      int(change.to > change.from ? change.to + 1 : change.to));
        m_shown = shown;
        endMoveRows();
        break;
    case RowChange::Reset:
        beginResetModel();
        m_shown = shown;
        endResetModel();
        break;
    }
}

void ChatsListModel::emitRowsChanged(qsizetype first, qsizetype last) {
    // An empty range, such as 0 to -1, is dropped here so that callers need not check for an empty
    // list.
    if (first <= last)
        emit dataChanged(index(int(first)), index(int(last)));
}

qsizetype ChatsListModel::rowOfRoom(const QString& roomId) const {
    const qsizetype entry = m_entryOfRoom.value(roomId, -1);
    // Negative both for an unknown room and for one the filter hides.
    return entry < 0 ? -1 : m_rows.placeOf(m_shown, entry);
}

} // namespace zelk
