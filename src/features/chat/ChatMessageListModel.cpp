/*
 * Keeps the messages oldest first but shows them newest first, so row 0 is the last element of
 * m_messages. m_keys finds a message by id: it stores the index minus m_shift, which lets a page
 * of older messages be put in front without rewriting the keys already there. A message's day
 * divider depends on the one before it, so an insertion, a removal or a changed time also checks
 * the next newer message and signals its row if its divider differs.
 */
#include "features/chat/ChatMessageListModel.h"

#include "features/chat/ChatScreenRules.h"

#include <algorithm>

namespace zelk {

namespace {

// Times are compared as text, so the order is right only for stamps whose text order is also their
// time order.
bool sentEarlier(const ChatMessage& left, const ChatMessage& right) {
    return left.sentAt < right.sentAt;
}

// One message per id in first-seen order, each holding its last copy.
QList<ChatMessage> uniqueById(const QList<ChatMessage>& messages) {
    QList<ChatMessage> unique;
    QHash<QString, qsizetype> positions;
    for (const ChatMessage& message : messages) {
        const auto found = positions.constFind(message.messageId);
        if (found != positions.cend()) {
            // A repeated id overwrites in place: a, b, a' becomes a', b.
            unique[*found] = message;
            continue;
        }
        positions.insert(message.messageId, unique.size());
        unique.append(message);
    }
    return unique;
}

} // namespace

ChatMessageListModel::ChatMessageListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int ChatMessageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ChatMessageListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Turns the row into an index: with 5 messages, row 0 reads index 4 and row 4 reads index 0.
    const ChatMessage& message = m_messages.at(m_messages.size() - 1 - index.row());
    switch (role) {
    case MessageIdRole:
        return message.messageId;
    case SenderIdRole:
        return message.senderId;
    case SenderDisplayNameRole:
        return message.senderDisplayNameText();
    case SenderAvatarUrlRole:
        return message.senderAvatarUrlText();
    case CiphertextRole:
        return message.ciphertext;
    case SentAtRole:
        return message.sentAt;
    case KindRole:
        return message.kind;
    case DeliveryStatusRole:
        return message.deliveryStatus;
    case EditedAtRole:
        return message.editedAtText();
    case TopicIdRole:
        return message.topicIdText();
    case ReplyToRole:
        return QVariant::fromValue(message.replyToValue());
    case ForwardOfRole:
        return QVariant::fromValue(message.forwardOfValue());
    case ReactionsRole:
        return message.reactionList();
    case IsPendingRole:
        return message.isPending;
    case HasSendErrorRole:
        return message.hasSendError;
    case IsDeletedRole:
        return message.isDeleted();
    case IsEditedRole:
        return message.isEdited();
    case AttachmentsRole:
        return message.attachmentList();
    case MessageRole:
        return QVariant::fromValue(message);
    case DayDividerRole:
        return dayDividerAt(m_messages.size() - 1 - index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatMessageListModel::roleNames() const {
    return {
        {MessageIdRole, "messageId"},
        {SenderIdRole, "senderId"},
        {SenderDisplayNameRole, "senderDisplayName"},
        {SenderAvatarUrlRole, "senderAvatarUrl"},
        {CiphertextRole, "ciphertext"},
        {SentAtRole, "sentAt"},
        {KindRole, "kind"},
        {DeliveryStatusRole, "deliveryStatus"},
        {EditedAtRole, "editedAt"},
        {TopicIdRole, "topicId"},
        {ReplyToRole, "replyTo"},
        {ForwardOfRole, "forwardOf"},
        {ReactionsRole, "reactions"},
        {IsPendingRole, "isPending"},
        {HasSendErrorRole, "hasSendError"},
        {IsDeletedRole, "isDeleted"},
        {IsEditedRole, "isEdited"},
        {AttachmentsRole, "attachments"},
        {MessageRole, "message"},
        {DayDividerRole, "dayDivider"},
    };
}

const ChatMessage* ChatMessageListModel::find(const QString& messageId) const {
    const qsizetype index = indexOf(messageId);
    // The pointer leads into m_messages, so use it before the list changes again.
    return index < 0 ? nullptr : &m_messages.at(index);
}

ChatMessage ChatMessageListModel::messageAtRow(int row) const {
    // value() gives a default message for a row outside the list.
    return m_messages.value(m_messages.size() - 1 - row);
}

void ChatMessageListModel::setMessages(QList<ChatMessage> messages) {
    // Duplicates go first because m_keys can hold just one index per id.
    messages = uniqueById(messages);
    // A stable sort keeps messages of the same time in the order they were given.
    std::stable_sort(messages.begin(), messages.end(), sentEarlier);
    const bool countChanges = messages.size() != m_messages.size();
    beginResetModel();
    m_messages = std::move(messages);
    reindex();
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void ChatMessageListModel::upsertMessage(const ChatMessage& message) {
    // A known id is replaced in its present row and the count stays; only a new id is placed by
    // time.
    if (updateMessage(message.messageId, [&](const ChatMessage&) { return message; }))
        return;
    insertAt(insertionIndex(message.sentAt), message);
    emit countChanged();
}

qsizetype ChatMessageListModel::mergeOlderPage(const QList<ChatMessage>& page) {
    QList<ChatMessage> added;
    for (const ChatMessage& message : uniqueById(page)) {
        // A message that is already loaded keeps its loaded copy; the page's copy is dropped.
        if (indexOf(message.messageId) < 0)
            added.append(message);
    }
    if (added.isEmpty())
        return 0;
    std::stable_sort(added.begin(), added.end(), sentEarlier);
    // With nothing loaded, or when the page's newest is no later than the oldest loaded message,
    // the whole page goes in front as one block of rows. Equal times count as older here, as they
    // do in the other branch.
    if (m_messages.isEmpty() || added.constLast().sentAt <= m_messages.constFirst().sentAt) {
        prependBlock(added);
    } else {
        // A page that reaches in between the loaded messages: each goes before the loaded
        // ones of the same time, the page's own order kept by inserting from its end.
        for (auto it = added.crbegin(); it != added.crend(); ++it) {
            // With loaded times 10, 20, 30 and a page of 15a, 15b, first 15b goes to index 1; then
            // 15a finds index 1 too and pushes 15b to 2, which leaves 15a before 15b.
            const auto at =
                std::lower_bound(m_messages.cbegin(), m_messages.cend(), *it, sentEarlier);
            insertAt(at - m_messages.cbegin(), *it);
        }
    }
    emit countChanged();
    return added.size();
}

bool ChatMessageListModel::updateMessage(const QString& messageId, const Change& change) {
    const qsizetype index = indexOf(messageId);
    if (index < 0)
        return false;
    ChatMessage changed = change(m_messages.at(index));
    // The id is the row's identity; a change never moves a message to another id.
    changed.messageId = messageId;
    // An unchanged message still returns true, since the result tells whether the id was found;
    // upsertMessage() would otherwise insert it twice.
    if (changed == m_messages.at(index))
        return true;
    const bool timeChanged = changed.sentAt != m_messages.at(index).sentAt;
    // Taken before the change, because the next message's divider is worked out from this one's
    // time.
    const QString nextDivider = timeChanged ? dayDividerAt(index + 1) : QString();
    m_messages[index] = std::move(changed);
    const QModelIndex row = this->index(rowOf(index));
    // Naming no roles marks them all as changed, this row's own divider included.
    emit dataChanged(row, row);
    if (timeChanged)
        dividerMayChange(index + 1, nextDivider);
    return true;
}

bool ChatMessageListModel::removeMessage(const QString& messageId) {
    const qsizetype index = indexOf(messageId);
    if (index < 0)
        return false;
    const int row = rowOf(index);
    // The next newer message gets a new predecessor. It is read at index + 1 now and compared at
    // index after the removal has moved it down.
    const QString nextDivider = dayDividerAt(index + 1);
    beginRemoveRows({}, row, row);
    m_messages.removeAt(index);
    // Done before endRemoveRows(), so that a view reacting to the removal already finds the right
    // indexes.
    reindex();
    endRemoveRows();
    dividerMayChange(index, nextDivider);
    emit countChanged();
    return true;
}

qsizetype ChatMessageListModel::indexOf(const QString& messageId) const {
    const auto found = m_keys.constFind(messageId);
    // Adding the shift turns a stored key back into the present index; -1 means the id is not
    // loaded.
    return found == m_keys.cend() ? -1 : *found + m_shift;
}

qsizetype ChatMessageListModel::insertionIndex(const QString& sentAt) const {
    // Finds the place after the loaded messages of the same time, so of two equal stamps the later
    // arrival is shown as newer.
    const auto at = std::upper_bound(
        m_messages.cbegin(), m_messages.cend(), sentAt,
        [](const QString& time, const ChatMessage& message) { return time < message.sentAt; });
    return at - m_messages.cbegin();
}

void ChatMessageListModel::insertAt(qsizetype index, const ChatMessage& message) {
    // In row terms the new message lands at size − index, counted before the insertion.
    const int row = static_cast<int>(m_messages.size() - index);
    // The message now at this index will move up by one and follow the new message, so its divider
    // is remembered first.
    const QString nextDivider = dayDividerAt(index);
    beginInsertRows({}, row, row);
    // Must run before the insertion, while the indexes are still the old ones. A message added at
    // the newest end moves none, so no key changes.
    for (qsizetype later = index; later < m_messages.size(); ++later)
        ++m_keys[m_messages.at(later).messageId];
    m_messages.insert(index, message);
    m_keys.insert(message.messageId, index - m_shift);
    endInsertRows();
    dividerMayChange(index + 1, nextDivider);
}

void ChatMessageListModel::prependBlock(const QList<ChatMessage>& olderFirst) {
    // Older messages come after the present last row: with 5 loaded and a page of 3, the new rows
    // are 5 to 7.
    const int firstRow = count();
    const QString oldestDivider = dayDividerAt(0);
    beginInsertRows({}, firstRow, firstRow + static_cast<int>(olderFirst.size()) - 1);
    // Runs from the page's newest to its oldest, as each prepend lands in front of the one before.
    for (auto it = olderFirst.crbegin(); it != olderFirst.crend(); ++it) {
        m_messages.prepend(*it);
        // Each step moves all loaded messages up by one through the shift alone. From keys a=0,
        // b=1, prepending y and then x gives y=-1, x=-2 and a shift of 2, so x is at 0, y at 1, a
        // at 2 and b at 3.
        ++m_shift;
        m_keys.insert(it->messageId, -m_shift);
    }
    endInsertRows();
    // The formerly oldest message now sits right after the block and has a predecessor for the
    // first time.
    dividerMayChange(olderFirst.size(), oldestDivider);
}

QString ChatMessageListModel::dayDividerAt(qsizetype index) const {
    if (index < 0 || index >= m_messages.size())
        return {};
    const QString& sentAt = m_messages.at(index).sentAt;
    // The oldest loaded message has no predecessor, which is passed on as an empty optional.
    const std::optional<QString> previous =
        index > 0 ? std::optional<QString>(m_messages.at(index - 1).sentAt) : std::nullopt;
    return shouldShowDayDivider(previous, sentAt) ? formatDayDivider(sentAt) : QString();
}

void ChatMessageListModel::dividerMayChange(qsizetype index, const QString& before) {
    // An index past either end is ignored, so callers may pass index + 1 for the newest message
    // too.
    if (index < 0 || index >= m_messages.size() || dayDividerAt(index) == before)
        return;
    const QModelIndex row = this->index(rowOf(index));
    emit dataChanged(row, row, {DayDividerRole});
}

void ChatMessageListModel::reindex() {
    m_keys.clear();
    m_keys.reserve(m_messages.size());
    // With the shift back at 0 the keys are plain indexes again; a shift left over would offset
    // every lookup.
    m_shift = 0;
    for (qsizetype index = 0; index < m_messages.size(); ++index)
        m_keys.insert(m_messages.at(index).messageId, index);
}

} // namespace zelk
