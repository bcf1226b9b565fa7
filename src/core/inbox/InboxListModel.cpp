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
    const Contact& shown = m_rows.at(m_rowOfSource.at(sourceIndex)).contact;
    if (contact.roomId != shown.roomId)
        return false;
    if (contact != shown)
        updateRow(sourceIndex, contact);
    return true;
}

bool InboxListModel::isBefore(const Row& a, const Row& b) {
    if (a.time != b.time)
        return a.time > b.time;
    return a.sourceIndex < b.sourceIndex;
}

bool InboxListModel::hasSameRooms(const QList<Contact>& contacts) const {
    if (contacts.size() != m_rows.size())
        return false;
    for (qsizetype index = 0; index < contacts.size(); ++index) {
        if (contacts.at(index).roomId != m_rows.at(m_rowOfSource.at(index)).contact.roomId)
            return false;
    }
    return true;
}

// The same rooms in the same controller order: only changed rows are touched.
void InboxListModel::updateInPlace(const QList<Contact>& contacts) {
    for (qsizetype index = 0; index < contacts.size(); ++index) {
        if (contacts.at(index) != m_rows.at(m_rowOfSource.at(index)).contact)
            updateRow(index, contacts.at(index));
    }
}

void InboxListModel::updateRow(qsizetype sourceIndex, const Contact& contact) {
    const qsizetype row = m_rowOfSource.at(sourceIndex);
    Row next{contact, m_rows.at(row).time, sourceIndex};
    if (contact.lastMessageAt != m_rows.at(row).contact.lastMessageAt)
        next.time = parseSentAt(contact.lastMessageAt).toMSecsSinceEpoch();

    const qsizetype target = targetRowWithout(row, next);
    if (target != row) {
        // Qt counts the destination before the move: one past the target when moving down.
        const int destination = static_cast<int>(target > row ? target + 1 : target);
        beginMoveRows({}, static_cast<int>(row), static_cast<int>(row), {}, destination);
        m_rows.move(row, target);
        m_rows[target] = std::move(next);
        indexRows(std::min(row, target), std::max(row, target));
        endMoveRows();
    } else {
        m_rows[row] = std::move(next);
    }
    const QModelIndex changed = index(static_cast<int>(target));
    emit dataChanged(changed, changed);
}

// Where `moving` belongs among the rows other than `row`: a binary search, since the
// other rows stay sorted.
qsizetype InboxListModel::targetRowWithout(qsizetype row, const Row& moving) const {
    qsizetype low = 0;
    qsizetype high = m_rows.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        const Row& other = m_rows.at(middle >= row ? middle + 1 : middle);
        if (isBefore(other, moving))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Rooms came or went: one insertion or removal when that is all, else a reset.
void InboxListModel::rebuild(const QList<Contact>& contacts) {
    QList<Row> rows;
    rows.reserve(contacts.size());
    for (qsizetype index = 0; index < contacts.size(); ++index) {
        const Contact& contact = contacts.at(index);
        rows.append({contact, parseSentAt(contact.lastMessageAt).toMSecsSinceEpoch(), index});
    }
    std::stable_sort(rows.begin(), rows.end(), &InboxListModel::isBefore);

    const auto sameRoom = [](const Row& a, const Row& b) {
        return a.contact.roomId == b.contact.roomId;
    };
    // The first row where the old and new orders differ.
    const auto [oldEnd, newEnd] =
        std::mismatch(m_rows.cbegin(), m_rows.cend(), rows.cbegin(), rows.cend(), sameRoom);
    const int at = static_cast<int>(oldEnd - m_rows.cbegin());
    const bool oneInserted = rows.size() == m_rows.size() + 1 &&
                             std::equal(oldEnd, m_rows.cend(), newEnd + 1, rows.cend(), sameRoom);
    const bool oneRemoved = rows.size() + 1 == m_rows.size() &&
                            std::equal(oldEnd + 1, m_rows.cend(), newEnd, rows.cend(), sameRoom);

    if (!oneInserted && !oneRemoved) {
        beginResetModel();
        m_rows = std::move(rows);
        indexRows(0, m_rows.size() - 1);
        endResetModel();
        return;
    }
    if (oneInserted)
        beginInsertRows({}, at, at);
    else
        beginRemoveRows({}, at, at);
    QList<Row> previous = std::exchange(m_rows, std::move(rows));
    indexRows(0, m_rows.size() - 1);
    if (oneInserted) {
        endInsertRows();
        previous.insert(at, m_rows.at(at));
    } else {
        endRemoveRows();
        previous.remove(at);
    }
    // Rows that stayed may still show new content.
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (previous.at(row).contact != m_rows.at(row).contact)
            emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)));
    }
}

void InboxListModel::indexRows(qsizetype first, qsizetype last) {
    m_rowOfSource.resize(m_rows.size());
    for (qsizetype row = first; row <= last; ++row)
        m_rowOfSource[m_rows.at(row).sourceIndex] = row;
}

int InboxListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant InboxListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Contact& contact = m_rows.at(index.row()).contact;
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
