#include "features/chats/ChatsListModel.h"

#include "features/chats/ContactAvatar.h"
#include "features/chats/ContactRowText.h"

#include <QHash>

#include <utility>

namespace zelk {

ChatsListModel::ChatsListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int ChatsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ChatsListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Contact& contact = m_entries.at(m_shown.at(index.row())).contact;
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
    // Unchanged rooms keep their parsed time and search text.
    QHash<QString, qsizetype> previousByRoom;
    previousByRoom.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        previousByRoom.insert(m_entries.at(i).contact.roomId, i);
    QList<IndexedContact> entries;
    entries.reserve(contacts.size());
    for (const Contact& contact : contacts) {
        const qsizetype previous = previousByRoom.value(contact.roomId, -1);
        if (previous >= 0 && m_entries.at(previous).contact == contact)
            entries.append(m_entries.at(previous));
        else
            entries.append(IndexedContact::from(contact));
    }
    const QList<IndexedContact> previousEntries = std::exchange(m_entries, std::move(entries));
    showRows(filterIndexedContacts(m_entries, m_tab, m_search), previousEntries);
}

void ChatsListModel::setFilter(ChatsTab tab, const QString& searchInput) {
    if (m_tab == tab && m_search == searchInput)
        return;
    m_tab = tab;
    m_search = searchInput;
    refilter();
}

void ChatsListModel::setCurrentUserId(const QString& userId) {
    if (m_currentUserId == userId)
        return;
    m_currentUserId = userId;
    emitRowsChanged(0, m_shown.size() - 1);
}

void ChatsListModel::setServerUrl(const QUrl& serverUrl) {
    if (m_serverUrl == serverUrl)
        return;
    m_serverUrl = serverUrl;
    emitRowsChanged(0, m_shown.size() - 1);
}

void ChatsListModel::setHighlighted(const QString& roomId, bool highlighted) {
    const bool changed =
        highlighted ? !m_highlighted.contains(roomId) : m_highlighted.remove(roomId);
    if (highlighted)
        m_highlighted.insert(roomId);
    const qsizetype row = rowOfRoom(roomId);
    if (changed && row >= 0)
        emit dataChanged(index(int(row)), index(int(row)), {HighlightedRole});
}

void ChatsListModel::refilter() {
    showRows(filterIndexedContacts(m_entries, m_tab, m_search), m_entries);
}

void ChatsListModel::showRows(const QList<qsizetype>& shown,
                              const QList<IndexedContact>& previousEntries) {
    QStringList previousIds;
    previousIds.reserve(m_shown.size());
    for (qsizetype position : std::as_const(m_shown))
        previousIds.append(previousEntries.at(position).contact.roomId);
    QStringList nextIds;
    nextIds.reserve(shown.size());
    for (qsizetype position : shown)
        nextIds.append(m_entries.at(position).contact.roomId);

    // The contacts shown so far, by room, to tell which kept rows changed.
    QHash<QString, const Contact*> previousContacts;
    previousContacts.reserve(m_shown.size());
    for (qsizetype position : std::as_const(m_shown))
        previousContacts.insert(previousEntries.at(position).contact.roomId,
                                &previousEntries.at(position).contact);

    const qsizetype previousCount = m_shown.size();
    const RowChange change = rowChange(previousIds, nextIds);
    switch (change.kind) {
    case RowChange::Same:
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
    if (change.kind != RowChange::Reset) {
        for (qsizetype row = 0; row < m_shown.size(); ++row) {
            const Contact& contact = m_entries.at(m_shown.at(row)).contact;
            const Contact* before = previousContacts.value(contact.roomId);
            if (before && !(*before == contact))
                emitRowsChanged(row, row);
        }
    }
    if (m_shown.size() != previousCount)
        emit countChanged();
}

void ChatsListModel::emitRowsChanged(qsizetype first, qsizetype last) {
    if (first <= last)
        emit dataChanged(index(int(first)), index(int(last)));
}

qsizetype ChatsListModel::rowOfRoom(const QString& roomId) const {
    for (qsizetype row = 0; row < m_shown.size(); ++row) {
        if (m_entries.at(m_shown.at(row)).contact.roomId == roomId)
            return row;
    }
    return -1;
}

} // namespace zelk
