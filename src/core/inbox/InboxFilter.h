#pragma once

#include "models/Contact.h"
#include "zelkcore.h"

#include <QList>
#include <QString>

namespace zelk {

// Which list of the inbox a screen shows. The inbox hides walls, filters by tab and searches
// name, preview and about text, newest first; the forward picker offers every room with an id,
// walls included, and the share target the named rooms, both searched by name or user id, in
// the inbox's order.
enum class InboxMode { Inbox, ForwardPicker, ShareTarget };

// The inbox tabs, in the order they are shown.
enum class InboxTab { All, Contacts, Groups };

// A contact with what filtering and sorting need, computed once per contact rather than on
// every keystroke.
struct ZELKCORE_EXPORT IndexedContact {
    Contact contact;
    // The sort key: milliseconds since the epoch of the last message (0 when missing or
    // unreadable), or 0 for every row of a list that keeps the inbox's order.
    qint64 time = 0;
    // Lower-cased, the text a search looks in.
    QString searchText;

    static IndexedContact from(const Contact& contact, InboxMode mode);
};

// The rows a list shows.
struct ZELKCORE_EXPORT InboxFilter {
    InboxMode mode = InboxMode::Inbox;
    InboxTab tab = InboxTab::All;
    // The search text trimmed and lower-cased.
    QString query;

    static InboxFilter of(InboxMode mode, InboxTab tab, const QString& searchInput);
    bool shows(const IndexedContact& entry) const;
};

// The source rows of `contacts` that `filter` shows, in drawing order: newest last message
// first in the inbox (equal times keep their order), else the inbox's order.
ZELKCORE_EXPORT QList<qsizetype> filterIndexedContacts(const QList<IndexedContact>& contacts,
                                                       const InboxFilter& filter);

// The same selection as a list of contacts.
ZELKCORE_EXPORT QList<Contact> filterContacts(const QList<Contact>& contacts,
                                              const InboxFilter& filter);

} // namespace zelk
