/*
 * Presents the inbox as a flat, filtered and sorted list model. m_rows holds every contact at its
 * source row, m_shown lists the source rows on view in drawing order, and m_sourceRowOfRoom finds
 * a room's source row. A new inbox state enters through showState and ends in updateEntry for
 * single rows or replaceEntries for a whole list; a new tab or search only recomputes m_shown.
 * Changes to the shown rows are made between the matching begin and end calls, so views never see
 * rows and count disagree. Highlights live apart, as one running timer per room.
 */
#include "core/inbox/InboxListModel.h"

#include "core/AppContext.h"
#include "core/SessionController.h"
#include "core/inbox/ContactRowText.h"
#include "widgets/ContactAvatar.h"

#include <QTimer>

#include <utility>

namespace zelk {

InboxListModel::InboxListModel(QObject* parent)
    : InboxListModel(AppContext::current().contactsProvider(),
                     AppContext::current().sessionProvider(), AppContext::current().serverUrl(),
                     parent) {}

InboxListModel::InboxListModel(InboxController* inbox, SessionController* session,
                               const QUrl& serverUrl, QObject* parent)
    : QAbstractListModel(parent)
    , m_inbox(inbox)
    , m_session(session)
    , m_serverUrl(serverUrl) {
    // Both pointers may be null: without a session no user is known, and without an inbox the list
    // stays empty.
    if (m_session) {
        m_currentUserId = m_session->state().userId;
        connect(m_session, &SessionController::stateChanged, this,
                [this](const Session&, const Session& next) { setCurrentUserId(next.userId); });
    }
    if (m_inbox) {
        connect(m_inbox, &InboxController::stateChanged, this, &InboxListModel::showState);
        setContacts(m_inbox->contacts());
    }
}

void InboxListModel::setMode(Mode mode) {
    if (m_mode == mode)
        return;
    m_mode = mode;
    // Sort and search keys depend on the mode: every row is indexed anew.
    QList<Contact> contacts;
    contacts.reserve(m_rows.size());
    for (qsizetype sourceRow = 0; sourceRow < m_rows.size(); ++sourceRow)
        contacts.append(m_rows.at(sourceRow).contact);
    // With the map empty, replaceEntries finds no earlier entry to reuse, so no key computed for
    // the old mode survives.
    m_sourceRowOfRoom.clear();
    // Assigned directly and before replaceEntries, which indexes with m_filter.mode; setFilter
    // ignores the mode and would not index the rows again.
    m_filter = InboxFilter::of(InboxMode(m_mode), InboxTab(m_tab), m_searchText);
    replaceEntries(contacts);
    emit modeChanged();
}

void InboxListModel::setTab(Tab tab) {
    if (m_tab == tab)
        return;
    m_tab = tab;
    // The rows are updated before tabChanged goes out, so its listeners already see the new
    // selection.
    setFilter(InboxFilter::of(InboxMode(m_mode), InboxTab(m_tab), m_searchText));
    emit tabChanged();
}

void InboxListModel::setSearchText(const QString& text) {
    if (m_searchText == text)
        return;
    m_searchText = text;
    // Typing only a trailing space changes the text but not the trimmed query: setFilter then
    // leaves the rows alone, while searchTextChanged is still emitted.
    setFilter(InboxFilter::of(InboxMode(m_mode), InboxTab(m_tab), m_searchText));
    emit searchTextChanged();
}

bool InboxListModel::isHighlighted(const QString& roomId) const {
    // Having a timer is what being highlighted means; there is no separate flag to keep in step.
    return m_highlightTimers.contains(roomId);
}

int InboxListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant InboxListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Two steps: the view row gives a source row through m_shown, and that gives the contact. The
    // index check above keeps the first lookup in range.
    const Contact& contact = m_rows.at(m_shown.at(index.row())).contact;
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
    case AboutRole:
        return contact.aboutText();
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
        // The mark depends on the signed-in user as well as on the contact, which is why
        // setCurrentUserId redraws the rows.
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
        return resolveAvatarUrl(contact.avatarUrlText(), m_serverUrl);
    case AvatarColorRole:
        return avatarColor(contact.roomId + contact.label);
    case InitialsRole:
        return initials(contact.label);
    case HighlightedRole:
        return isHighlighted(contact.roomId);
    case ContactRole:
        return QVariant::fromValue(contact);
    default:
        return {};
    }
}

QHash<int, QByteArray> InboxListModel::roleNames() const {
    // The base class's names are not merged in, so QML reads `label`; Qt::DisplayRole serves views
    // that ask for roles by number.
    return {
        {RoomIdRole, "roomId"},
        {KindRole, "kind"},
        {LabelRole, "label"},
        {UserIdRole, "userId"},
        {AboutRole, "about"},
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
        {ContactRole, "contact"},
    };
}

void InboxListModel::setContacts(const QList<Contact>& contacts) {
    // A state where a few rooms got new messages is shown row by row; more is a new list.
    constexpr qsizetype rowByRowLimit = 8;
    // Source rows can be compared one to one only when both lists hold the same rooms in the same
    // order.
    if (hasSameRooms(contacts)) {
        QList<qsizetype> changed;
        // The search stops at the ninth difference, which is enough to know that the limit of
        // eight is passed.
        for (qsizetype sourceRow = 0;
             sourceRow < contacts.size() && changed.size() <= rowByRowLimit; ++sourceRow) {
            if (!(m_rows.at(sourceRow).contact == contacts.at(sourceRow)))
                changed.append(sourceRow);
        }
        if (changed.size() <= rowByRowLimit) {
            // updateEntry may move view rows but leaves source rows where they are, so the
            // collected positions stay right throughout the loop.
            for (qsizetype sourceRow : std::as_const(changed))
                updateEntry(sourceRow, contacts.at(sourceRow));
            return;
        }
    }
    replaceEntries(contacts);
}

// Returns false when the row cannot be matched to the same room in a list of the same length; the
// caller then falls back to a full comparison. True also covers a contact that turned out equal.
bool InboxListModel::updateContact(const QList<Contact>& contacts, qsizetype sourceRow) {
    if (sourceRow < 0 || contacts.size() != m_rows.size() ||
        contacts.at(sourceRow).roomId != m_rows.at(sourceRow).contact.roomId)
        return false;
    if (!(m_rows.at(sourceRow).contact == contacts.at(sourceRow)))
        updateEntry(sourceRow, contacts.at(sourceRow));
    return true;
}

void InboxListModel::showState(const InboxController::State& previous,
                               const InboxController::State& next) {
    // List and index are both read from the controller, so they describe the same state.
    const QList<Contact> contacts = m_inbox->contacts();
    const qsizetype changed = m_inbox->changedIndex();
    if (changed < 0 || !updateContact(contacts, changed))
        setContacts(contacts);
    // Comes after the rows are updated, so that redrawHighlight looks the room up at its new
    // place.
    if (m_mode == Inbox)
        highlightNews(previous, next);
}

// Rooms whose last message changed and came from somebody else light up.
void InboxListModel::highlightNews(const InboxController::State& previous,
                                   const InboxController::State& next) {
    // Without a user id, the user's own messages could not be told from those of others.
    if (m_currentUserId.isEmpty() || !next.hasData())
        return;
    // A room without an old contact counts as changed. A mere rise in delivery status does not,
    // since time, preview and sender stay the same.
    const auto isNewsFromOthers = [this](const Contact* old, const Contact& contact) {
        const bool changed = !old || old->lastMessageAt != contact.lastMessageAt ||
                             old->lastMessagePreview != contact.lastMessagePreview ||
                             old->lastMessageSenderId != contact.lastMessageSenderId;
        return changed && !contact.lastMessageSenderId.isEmpty() &&
               contact.lastMessageSenderId != m_currentUserId;
    };
    // One row replaced: only that row can bring news.
    const qsizetype changedRow = m_inbox->changedIndex();
    // Equal sizes make the one index valid in both lists.
    if (changedRow >= 0 && previous.hasData() && previous.data().size() == next.data().size()) {
        const Contact& contact = next.data().at(changedRow);
        if (isNewsFromOthers(&previous.data().at(changedRow), contact))
            highlightRoom(contact.roomId);
        return;
    }
    // Rows may have shifted, so old and new contacts are paired by room id. If the previous state
    // has no list, the map stays empty and each room counts as new.
    QHash<QString, const Contact*> before;
    if (previous.hasData()) {
        for (const Contact& contact : previous.data())
            before.insert(contact.roomId, &contact);
    }
    for (const Contact& contact : next.data()) {
        if (isNewsFromOthers(before.value(contact.roomId), contact))
            highlightRoom(contact.roomId);
    }
}

// A room already highlighted starts its time again.
void InboxListModel::highlightRoom(const QString& roomId) {
    // Must be read before take() removes the entry that isHighlighted looks for.
    const bool wasHighlighted = isHighlighted(roomId);
    // Deleting the old timer cancels its timeout, which would otherwise end the renewed highlight
    // early. For a room without a timer, take() gives null and the delete does nothing.
    delete m_highlightTimers.take(roomId);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(m_highlightDuration);
    connect(timer, &QTimer::timeout, this, [this, roomId, timer] {
        // Removed before the redraw, because the view reads the highlight back from this map.
        m_highlightTimers.remove(roomId);
        // The timer is still emitting its signal here, so it is deleted later, from the event
        // loop.
        timer->deleteLater();
        redrawHighlight(roomId);
    });
    m_highlightTimers.insert(roomId, timer);
    timer->start();
    // A restarted highlight looks the same as before, so only a new one needs a redraw.
    if (!wasHighlighted)
        redrawHighlight(roomId);
}

void InboxListModel::redrawHighlight(const QString& roomId) {
    // A room hidden by the filter has no view row and sends no signal; its timer runs on, and
    // data() reports the highlight if the room comes into view in time.
    const qsizetype viewRow = viewRowOfRoom(roomId);
    if (viewRow >= 0)
        emit dataChanged(index(int(viewRow)), index(int(viewRow)), {HighlightedRole});
}

void InboxListModel::setCurrentUserId(const QString& userId) {
    if (m_currentUserId == userId)
        return;
    m_currentUserId = userId;
    // Any row's mark may change with the user. For an empty list the last row is -1 and nothing is
    // emitted.
    emitRowsChanged(0, m_shown.size() - 1);
}

void InboxListModel::setFilter(const InboxFilter& filter) {
    // The mode is not compared: setMode puts it into m_filter itself before anything else is
    // filtered.
    if (m_filter.tab == filter.tab && m_filter.query == filter.query)
        return;
    m_filter = filter;
    refilter();
}

bool InboxListModel::hasSameRooms(const QList<Contact>& contacts) const {
    if (contacts.size() != m_rows.size())
        return false;
    for (qsizetype sourceRow = 0; sourceRow < contacts.size(); ++sourceRow) {
        const QString& shown = m_rows.at(sourceRow).contact.roomId;
        const QString& next = contacts.at(sourceRow).roomId;
        // Strings that share their data are equal, which spares comparing characters for ids
        // carried over from the previous list.
        if (!shown.isSharedWith(next) && shown != next)
            return false;
    }
    return true;
}

template <typename Commit> void InboxListModel::showChange(const RowChange& change, Commit commit) {
    const qsizetype previousCount = m_shown.size();
    switch (change.kind) {
    case RowChange::Same:
        // The commit is needed even when the view sees no change, since contents or source rows
        // behind the same view rows may differ.
        commit();
        break;
    case RowChange::Insert:
        beginInsertRows({}, int(change.to), int(change.to));
        commit();
        endInsertRows();
        break;
    case RowChange::Remove:
        beginRemoveRows({}, int(change.from), int(change.from));
        commit();
        endRemoveRows();
        break;
    case RowChange::Move:
        // Qt names the row to insert before, counted while the moved row is still in place: moving
        // 1 to 3 passes 4, moving 3 to 1 passes 1.
        beginMoveRows({}, int(change.from), int(change.from), {},
                      int(change.to > change.from ? change.to + 1 : change.to));
        commit();
        endMoveRows();
        break;
    case RowChange::Reset:
        beginResetModel();
        commit();
        endResetModel();
        break;
    }
    // Compared after the end call, so listeners of countChanged find the model already consistent.
    if (m_shown.size() != previousCount)
        emit countChanged();
}

void InboxListModel::replaceEntries(const QList<Contact>& contacts) {
    // Unchanged rooms keep their parsed time and search text.
    QList<IndexedContact> entries;
    entries.reserve(contacts.size());
    QHash<QString, qsizetype> sourceRowOfRoom;
    sourceRowOfRoom.reserve(contacts.size());
    for (const Contact& contact : contacts) {
        // An entry is reused only if its whole contact is equal, not just its room, as both keys
        // derive from the contact's fields.
        const qsizetype previous = m_sourceRowOfRoom.value(contact.roomId, -1);
        if (previous >= 0 && m_rows.at(previous).contact == contact)
            entries.append(m_rows.at(previous));
        else
            entries.append(IndexedContact::from(contact, m_filter.mode));
        // If a room occurs twice, the later row replaces the earlier one in the map.
        sourceRowOfRoom.insert(contact.roomId, entries.size() - 1);
    }
    SortedRows<IndexedContact> rows;
    rows.reset(std::move(entries));
    const QList<qsizetype> shown = filteredEntries(rows);

    // Old and new view are compared by room id, because the same room may sit at another source
    // row in the new list.
    QStringList previousIds;
    previousIds.reserve(m_shown.size());
    for (qsizetype sourceRow : std::as_const(m_shown))
        previousIds.append(m_rows.at(sourceRow).contact.roomId);
    QStringList nextIds;
    nextIds.reserve(shown.size());
    for (qsizetype sourceRow : shown)
        nextIds.append(rows.at(sourceRow).contact.roomId);
    // The contacts shown so far, by room, to tell which kept rows changed.
    QHash<QString, const Contact*> previousContacts;
    previousContacts.reserve(m_shown.size());
    for (qsizetype sourceRow : std::as_const(m_shown))
        previousContacts.insert(m_rows.at(sourceRow).contact.roomId, &m_rows.at(sourceRow).contact);

    // The rows shown so far stay readable until the view has been told of the change.
    SortedRows<IndexedContact> previous;
    const RowChange change = rowChange(previousIds, nextIds);
    showChange(change, [&] {
        // The old rows are moved into `previous` rather than dropped: previousContacts points into
        // them, and the loop below still reads through those pointers.
        previous = std::exchange(m_rows, std::move(rows));
        m_sourceRowOfRoom = std::move(sourceRowOfRoom);
        m_shown = shown;
    });
    // A reset makes views read every row again, so single-row signals would add nothing.
    if (change.kind == RowChange::Reset)
        return;
    for (qsizetype viewRow = 0; viewRow < m_shown.size(); ++viewRow) {
        const Contact& contact = m_rows.at(m_shown.at(viewRow)).contact;
        // Null for a room that was not on view before: its insertion has already been announced.
        const Contact* before = previousContacts.value(contact.roomId);
        if (before && !(*before == contact))
            emitRowsChanged(viewRow, viewRow);
    }
}

// One room's contact changed and nothing else: its view row is found, and placed, by binary
// search.
void InboxListModel::updateEntry(qsizetype sourceRow, const Contact& contact) {
    // Both old places are looked up before the replacement, while the row still has the key it was
    // sorted by. A negative oldViewRow means the filter hid the row. The caller has made sure that
    // the room id stays the same, so m_sourceRowOfRoom needs no update.
    const qsizetype oldOrder = m_rows.placeOf(m_rows.order(), sourceRow);
    const qsizetype oldViewRow = m_rows.placeOf(m_shown, sourceRow);
    IndexedContact next = IndexedContact::from(contact, m_filter.mode);
    // One place is for the order of all rows, the other, below, for the shown subset; a row can
    // keep its view place while moving among hidden ones.
    const qsizetype newOrder = m_rows.placeFor(m_rows.order(), next, sourceRow, oldOrder);
    const bool shown = m_filter.shows(next);
    const qsizetype viewRow = shown ? m_rows.placeFor(m_shown, next, sourceRow, oldViewRow) : -1;
    // Moves `next` away, so all questions about it are settled above and each branch calls this
    // exactly once, between its begin and end calls where it has them.
    const auto replace = [&] { m_rows.replace(sourceRow, std::move(next), oldOrder, newOrder); };

    if (oldViewRow < 0 && shown) {
        beginInsertRows({}, int(viewRow), int(viewRow));
        replace();
        m_shown.insert(viewRow, sourceRow);
        endInsertRows();
        emit countChanged();
    } else if (oldViewRow >= 0 && !shown) {
        beginRemoveRows({}, int(oldViewRow), int(oldViewRow));
        replace();
        m_shown.removeAt(oldViewRow);
        endRemoveRows();
        emit countChanged();
    } else if (shown && viewRow != oldViewRow) {
        beginMoveRows({}, int(oldViewRow), int(oldViewRow), {},
                      int(viewRow > oldViewRow ? viewRow + 1 : viewRow));
        replace();
        m_shown.move(oldViewRow, viewRow);
        endMoveRows();
        // The move tells views only about the new position; the changed contents need their own
        // signal.
        emitRowsChanged(viewRow, viewRow);
    } else {
        // Reached when the place is unchanged or the row is hidden both before and after. A hidden
        // row is stored too, so that a later filter tests its new contents.
        replace();
        if (shown)
            emitRowsChanged(viewRow, viewRow);
    }
}

void InboxListModel::refilter() {
    // Source rows serve as identities here, since m_rows stays the same; no room ids have to be
    // collected.
    const QList<qsizetype> shown = filteredEntries(m_rows);
    // The rows keep their contents: only which of them are shown changes.
    showChange(rowChange(m_shown, shown), [&] { m_shown = shown; });
}

QList<qsizetype> InboxListModel::filteredEntries(const SortedRows<IndexedContact>& rows) const {
    QList<qsizetype> shown;
    shown.reserve(rows.size());
    // Walking the sorted order yields view rows that are already sorted. m_shown thus stays in the
    // same relative order as order(), which the binary searches in updateEntry rely on.
    for (qsizetype sourceRow : rows.order()) {
        if (m_filter.shows(rows.at(sourceRow)))
            shown.append(sourceRow);
    }
    return shown;
}

void InboxListModel::emitRowsChanged(qsizetype firstViewRow, qsizetype lastViewRow) {
    // An empty range, such as 0 to -1, is skipped, so callers need not check for an empty list.
    if (firstViewRow <= lastViewRow)
        emit dataChanged(index(int(firstViewRow)), index(int(lastViewRow)));
}

qsizetype InboxListModel::viewRowOfRoom(const QString& roomId) const {
    const qsizetype sourceRow = m_sourceRowOfRoom.value(roomId, -1);
    // Negative both for an unknown room and for one the filter hides.
    return sourceRow < 0 ? -1 : m_rows.placeOf(m_shown, sourceRow);
}

} // namespace zelk
