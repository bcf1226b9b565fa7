/*
 * Holds the rules for choosing group members and the sheet's texts as functions without state.
 * groupCandidates prepares the list, and passesMemberFilter then tests one candidate at a time.
 */
#include "features/chats/GroupCandidates.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

QList<Contact> groupCandidates(const QList<Contact>& contacts) {
    QList<Contact> candidates;
    for (const Contact& contact : contacts) {
        if (contact.kind == u"direct" && !contact.userIdText().isEmpty())
            candidates.append(contact);
    }
    // Stable, so "Anna" and "anna" keep the order they had in the inbox.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Contact& left, const Contact& right) {
                         return left.label.toLower() < right.label.toLower();
                     });
    return candidates;
}

bool passesMemberFilter(const Contact& candidate, const QString& search) {
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return true;
    // Joining with spaces lets one query run from the end of the label into the user id.
    const QString haystack =
        candidate.label + u' ' + candidate.userIdText() + u' ' + candidate.aboutText();
    return haystack.toLower().contains(query);
}

QString memberCounterText(int selectedCount, int passingCount) {
    // With nobody chosen and 12 passing it gives the 12; with 3 chosen it gives the 3 and ignores
    // the passing count.
    if (selectedCount == 0)
        return QString::number(passingCount) + u" контактов"_s;
    return u"Выбрано: "_s + QString::number(selectedCount);
}

QString groupValidationError(const QString& title, int selectedCount) {
    if (title.trimmed().isEmpty())
        return u"Нужно название группы."_s;
    if (selectedCount == 0)
        return u"Добавь хотя бы одного участника."_s;
    return {};
}

} // namespace zelk
