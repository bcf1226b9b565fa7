#include "core/inbox/InboxListModel.h"

#include "core/inbox/InboxController.h"
#include "core/inbox/SentAt.h"

namespace zelk {

InboxListModel::InboxListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void InboxListModel::setInbox(InboxController* inbox) {
    if (inbox == m_inbox)
        return;
    if (m_inbox)
        disconnect(m_inbox, nullptr, this, nullptr);
    m_inbox = inbox;
    if (m_inbox) {
        connect(m_inbox, &InboxController::stateChanged, this, [this] {
            const QList<Contact> contacts = m_inbox->contacts();
            const qsizetype changed = m_inbox->changedIndex();
            if (changed < 0 || !updateContact(contacts, changed))
                setContacts(contacts);
        });
    }
    setContacts(m_inbox ? m_inbox->contacts() : QList<Contact>{});
    emit inboxChanged();
}

void InboxListModel::setContacts(const QList<Contact>& contacts) {
    const qsizetype previousCount = m_rows.size();
    if (hasSameRooms(contacts))
        updateInPlace(contacts);
    else
        rebuild(contacts);
    if (m_rows.size() != previousCount)
        emit countChanged();
}

bool InboxListModel::updateContact(const QList<Contact>& contacts, qsizetype sourceIndex) {
    if (contacts.size() != m_rows.size() || sourceIndex < 0 || sourceIndex >= contacts.size())
        return false;
    const Contact& contact = contacts.at(sourceIndex);
    const Contact& shown = m_rows.at(sourceIndex).contact;
    if (contact.roomId != shown.roomId)
        return false;
    if (contact != shown)
        updateRow(sourceIndex, contact);
    return true;
}

bool InboxListModel::hasSameRooms(const QList<Contact>& contacts) const {
    if (contacts.size() != m_rows.size())
        return false;
    for (qsizetype index = 0; index < contacts.size(); ++index) {
        if (contacts.at(index).roomId != m_rows.at(index).contact.roomId)
            return false;
    }
    return true;
}

// The same rooms in the same controller order: only changed rows are touched.
void InboxListModel::updateInPlace(const QList<Contact>& contacts) {
    for (qsizetype index = 0; index < contacts.size(); ++index) {
        if (contacts.at(index) != m_rows.at(index).contact)
            updateRow(index, contacts.at(index));
    }
}

void InboxListModel::updateRow(qsizetype sourceIndex, const Contact& contact) {
    const Row& shown = m_rows.at(sourceIndex);
    Row next{contact, shown.time};
    if (contact.lastMessageAt != shown.contact.lastMessageAt)
        next.time = parseSentAt(contact.lastMessageAt).toMSecsSinceEpoch();

    const qsizetype row = m_rows.placeOf(m_rows.order(), sourceIndex);
    const qsizetype target = m_rows.placeFor(m_rows.order(), next, sourceIndex, row);
    if (target != row) {
        // Qt counts the destination before the move: one past the target when moving down.
        const int destination = static_cast<int>(target > row ? target + 1 : target);
        beginMoveRows({}, static_cast<int>(row), static_cast<int>(row), {}, destination);
        m_rows.replace(sourceIndex, std::move(next), row, target);
        endMoveRows();
    } else {
        m_rows.replace(sourceIndex, std::move(next), row, row);
    }
    const QModelIndex changed = index(static_cast<int>(target));
    emit dataChanged(changed, changed);
}

// Rooms came or went: one insertion or removal when that is all, else a reset.
void InboxListModel::rebuild(const QList<Contact>& contacts) {
    QList<Row> entries;
    entries.reserve(contacts.size());
    for (const Contact& contact : contacts)
        entries.append({contact, parseSentAt(contact.lastMessageAt).toMSecsSinceEpoch()});
    SortedRows<Row> rows;
    rows.reset(std::move(entries));

    const auto sameRoom = [&](qsizetype oldRow, qsizetype newRow) {
        return m_rows.atRow(oldRow).contact.roomId == rows.atRow(newRow).contact.roomId;
    };
    // Whether the rows from `first` on are the same rooms, the new ones `shift` rows later.
    const auto sameTail = [&](qsizetype first, qsizetype shift) {
        for (qsizetype row = first; row < m_rows.size() && row + shift < rows.size(); ++row) {
            if (!sameRoom(row, row + shift))
                return false;
        }
        return true;
    };
    // The first row where the old and new orders differ.
    qsizetype at = 0;
    while (at < m_rows.size() && at < rows.size() && sameRoom(at, at))
        ++at;
    const bool oneInserted = rows.size() == m_rows.size() + 1 && sameTail(at, 1);
    const bool oneRemoved = rows.size() + 1 == m_rows.size() && sameTail(at + 1, -1);

    if (!oneInserted && !oneRemoved) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    if (oneInserted)
        beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
    else
        beginRemoveRows({}, static_cast<int>(at), static_cast<int>(at));
    const SortedRows<Row> previous = std::exchange(m_rows, std::move(rows));
    if (oneInserted)
        endInsertRows();
    else
        endRemoveRows();
    // Rows that stayed may still show new content.
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (oneInserted && row == at)
            continue;
        const qsizetype before = row < at ? row : oneInserted ? row - 1 : row + 1;
        if (previous.atRow(before).contact != m_rows.atRow(row).contact)
            emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)));
    }
}

int InboxListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant InboxListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Contact& contact = m_rows.atRow(index.row()).contact;
    switch (role) {
    case RoomIdRole:
        return contact.roomId;
    case KindRole:
        return contact.kind;
    case Qt::DisplayRole:
    case LabelRole:
        return contact.label;
    case UserIdRole:
        return contact.userIdText();
    case OwnerUserIdRole:
        return contact.ownerUserIdText();
    case AboutRole:
        return contact.aboutText();
    case AvatarUrlRole:
        return contact.avatarUrlText();
    case MembersRole:
        return contact.members;
    case UnreadCountRole:
        return contact.unreadCount;
    case LastMessagePreviewRole:
        return contact.lastMessagePreview;
    case LastMessageAtRole:
        return contact.lastMessageAt;
    case LastMessageSenderIdRole:
        return contact.lastMessageSenderId;
    case LastMessageDeliveryStatusRole:
        return contact.lastMessageDeliveryStatus;
    case ContactRole:
        return QVariant::fromValue(contact);
    default:
        return {};
    }
}

QHash<int, QByteArray> InboxListModel::roleNames() const {
    return {
        {RoomIdRole, "roomId"},
        {KindRole, "kind"},
        {LabelRole, "label"},
        {UserIdRole, "userId"},
        {OwnerUserIdRole, "ownerUserId"},
        {AboutRole, "about"},
        {AvatarUrlRole, "avatarUrl"},
        {MembersRole, "members"},
        {UnreadCountRole, "unreadCount"},
        {LastMessagePreviewRole, "lastMessagePreview"},
        {LastMessageAtRole, "lastMessageAt"},
        {LastMessageSenderIdRole, "lastMessageSenderId"},
        {LastMessageDeliveryStatusRole, "lastMessageDeliveryStatus"},
        {ContactRole, "contact"},
    };
}

} // namespace zelk
