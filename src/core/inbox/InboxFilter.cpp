/*
 * Selects and orders the contacts a list shows. Each contact is first indexed into a sort time and
 * a lower-cased search text, both chosen by the mode; a filter then tests these entries, and the
 * survivors are sorted by time. Entries and filter must be made for the same mode, since the
 * filter searches whatever text the entry was indexed with.
 */
#include "core/inbox/InboxFilter.h"

#include "core/inbox/SentAt.h"

#include <algorithm>

namespace zelk {

namespace {
const QString wallKind = QStringLiteral("wall");
const QString groupKind = QStringLiteral("group");

bool isOnTab(const Contact& contact, InboxTab tab) {
    // Walls stay hidden on every tab, All included.
    if (contact.kind == wallKind)
        return false;
    switch (tab) {
    case InboxTab::Groups:
        return contact.kind == groupKind;
    case InboxTab::Contacts:
        // Any kind other than group and wall counts as a contact, so an unfamiliar kind still has
        // a tab.
        return contact.kind != groupKind;
    case InboxTab::All:
        break;
    }
    return true;
}

QString searchTextOf(const Contact& contact, InboxMode mode) {
    switch (mode) {
    case InboxMode::Inbox:
        // The fields are joined by spaces, so a query may span two of them: label "Anna" and
        // preview "Hi" are found by "anna hi".
        return (contact.label + u' ' + contact.lastMessagePreview + u' ' +
                contact.about.value_or(QString()))
            .toLower();
    case InboxMode::ShareTarget:
    case InboxMode::ForwardPicker:
        // Name and user id are searched apart: a one-line search field never types the
        // line break between them.
        return (contact.label + u'\n' + contact.userId.value_or(QString())).toLower();
    }
    return {};
}

bool matches(const IndexedContact& entry, const QString& query) {
    return query.isEmpty() || entry.searchText.contains(query);
}
} // namespace

IndexedContact IndexedContact::from(const Contact& contact, InboxMode mode) {
    return {
        .contact = contact,
        .time =
            mode == InboxMode::Inbox ? parseSentAt(contact.lastMessageAt).toMSecsSinceEpoch() : 0,
        .searchText = searchTextOf(contact, mode),
    };
}

InboxFilter InboxFilter::of(InboxMode mode, InboxTab tab, const QString& searchInput) {
    // Lower-cased like searchText, because matches() compares case-sensitively.
    return {.mode = mode, .tab = tab, .query = searchInput.trimmed().toLower()};
}

bool InboxFilter::shows(const IndexedContact& entry) const {
    const Contact& contact = entry.contact;
    switch (mode) {
    case InboxMode::Inbox:
        return isOnTab(contact, tab) && matches(entry, query);
    // The tab plays no part in either picker.
    case InboxMode::ForwardPicker:
        return !contact.roomId.trimmed().isEmpty() && matches(entry, query);
    case InboxMode::ShareTarget:
        return !contact.roomId.isEmpty() && !contact.label.isEmpty() && matches(entry, query);
    }
    return false;
}

QList<qsizetype> filterIndexedContacts(const QList<IndexedContact>& contacts,
                                       const InboxFilter& filter) {
    QList<qsizetype> shown;
    shown.reserve(contacts.size());
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        if (filter.shows(contacts.at(i)))
            shown.append(i);
    }
    // Positions are sorted, not contacts. Times 5, 9, 5 give positions 1, 0, 2: the strict
    // comparison and the stable sort keep equal times in source order, which also leaves a list of
    // all-zero times untouched.
    std::stable_sort(shown.begin(), shown.end(), [&contacts](qsizetype a, qsizetype b) {
        return contacts.at(a).time > contacts.at(b).time;
    });
    return shown;
}

QList<Contact> filterContacts(const QList<Contact>& contacts, const InboxFilter& filter) {
    QList<IndexedContact> indexed;
    indexed.reserve(contacts.size());
    // Indexing with the filter's own mode keeps the keys and the filter in agreement.
    for (const Contact& contact : contacts)
        indexed.append(IndexedContact::from(contact, filter.mode));
    QList<Contact> shown;
    for (qsizetype position : filterIndexedContacts(indexed, filter))
        shown.append(contacts.at(position));
    return shown;
}

} // namespace zelk
