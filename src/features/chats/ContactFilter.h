#pragma once

#include "models/Contact.h"
#include "zelkcore.h"

#include <QList>
#include <QString>

namespace zelk {

// The inbox tabs, in the order they are shown.
enum class ChatsTab { All, Contacts, Groups };

// A contact with what filtering and sorting need, computed once per contact rather than on
// every keystroke.
struct ZELKCORE_EXPORT IndexedContact {
    Contact contact;
    // Milliseconds since the epoch of the last message (0 when missing or unreadable).
    qint64 time = 0;
    // Lower-cased "label preview about", the text a search looks in.
    QString searchText;

    static IndexedContact from(const Contact& contact);
};

// The search text as filtering compares it: trimmed and lower-cased.
ZELKCORE_EXPORT QString searchQuery(const QString& searchInput);

// Whether the inbox shows `entry` on `tab` for `query` (a searchQuery).
ZELKCORE_EXPORT bool isShown(const IndexedContact& entry, ChatsTab tab, const QString& query);

// The positions in `contacts` of the rows the inbox shows on `tab` for `searchInput`:
// never walls, only groups on Groups, everything but groups on Contacts; a search matches
// the name, the preview or the about text, ignoring case. Newest last message first; equal
// times keep their order.
ZELKCORE_EXPORT QList<qsizetype> filterIndexedContacts(const QList<IndexedContact>& contacts,
                                                       ChatsTab tab, const QString& searchInput);

// The same selection as a list of contacts.
ZELKCORE_EXPORT QList<Contact> filterContacts(const QList<Contact>& contacts, ChatsTab tab,
                                              const QString& searchInput);

} // namespace zelk
