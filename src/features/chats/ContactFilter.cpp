/*
 * Decides which contacts the inbox shows and in what order. IndexedContact::from parses the time
 * and lower-cases the text once, so isShown needs only a test of the kind and a substring search.
 * filterIndexedContacts applies it and sorts the positions, and filterContacts takes plain
 * contacts along the same route.
 */
#include "features/chats/ContactFilter.h"

#include "core/inbox/SentAt.h"

#include <algorithm>

namespace zelk {

namespace {
const QString wallKind = QStringLiteral("wall");
const QString groupKind = QStringLiteral("group");

bool isOnTab(const Contact& contact, ChatsTab tab) {
    // Tested before the tab, so walls stay out of All as well.
    if (contact.kind == wallKind)
        return false;
    switch (tab) {
    case ChatsTab::Groups:
        return contact.kind == groupKind;
    case ChatsTab::Contacts:
        // A kind that is neither wall nor group, even an unfamiliar one, lands on this tab.
        return contact.kind != groupKind;
    case ChatsTab::All:
        break;
    }
    return true;
}
} // namespace

IndexedContact IndexedContact::from(const Contact& contact) {
    // The parts are joined with spaces, so a search can span them: label "Ann" and preview "Hi"
    // match "ann hi".
    return {
        .contact = contact,
        .time = parseSentAt(contact.lastMessageAt).toMSecsSinceEpoch(),
        .searchText = (contact.label + u' ' + contact.lastMessagePreview + u' ' +
                       contact.about.value_or(QString()))
                          .toLower(),
    };
}

QString searchQuery(const QString& searchInput) {
    return searchInput.trimmed().toLower();
}

bool isShown(const IndexedContact& entry, ChatsTab tab, const QString& query) {
    return isOnTab(entry.contact, tab) && (query.isEmpty() || entry.searchText.contains(query));
}

QList<qsizetype> filterIndexedContacts(const QList<IndexedContact>& contacts, ChatsTab tab,
                                       const QString& searchInput) {
    const QString query = searchQuery(searchInput);
    QList<qsizetype> shown;
    shown.reserve(contacts.size());
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        if (isShown(contacts.at(i), tab, query))
            shown.append(i);
    }
    // Sorts positions, not contacts: times 5, 9, 5 at positions 0, 1, 2 give 1, 0, 2.
    std::stable_sort(shown.begin(), shown.end(), [&contacts](qsizetype a, qsizetype b) {
        return contacts.at(a).time > contacts.at(b).time;
    });
    return shown;
}

QList<Contact> filterContacts(const QList<Contact>& contacts, ChatsTab tab,
                              const QString& searchInput) {
    QList<IndexedContact> indexed;
    indexed.reserve(contacts.size());
    for (const Contact& contact : contacts)
        indexed.append(IndexedContact::from(contact));
    QList<Contact> shown;
    for (qsizetype position : filterIndexedContacts(indexed, tab, searchInput))
        shown.append(contacts.at(position));
    return shown;
}

} // namespace zelk
