/*
 * Presents the candidates that pass a search as rows and remembers which users are chosen.
 * applyFilter rebuilds m_rows, a list of indices into m_candidates, whenever the candidates or the
 * search change. The choice is kept apart as user ids, so rebuilding the rows leaves it alone.
 */
#include "features/chats/GroupCandidateListModel.h"

#include "features/chats/GroupCandidates.h"
#include "widgets/ContactAvatar.h"

using namespace Qt::Literals::StringLiterals;

namespace zelk {

void GroupCandidateListModel::setCandidates(const QList<Contact>& candidates) {
    m_candidates = candidates;
    // Cleared because the old choice could name users who are not in the new list.
    m_selected.clear();
    applyFilter();
}

void GroupCandidateListModel::setServerUrl(const QUrl& serverUrl) {
    m_serverUrl = serverUrl;
    // With no rows the last index would be -1, which is not a valid range.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1), {AvatarUrlRole});
}

void GroupCandidateListModel::setSearch(const QString& search) {
    if (m_search == search)
        return;
    m_search = search;
    applyFilter();
}

void GroupCandidateListModel::toggle(const QString& userId) {
    // removeOne() both tests and removes. With a and b chosen, toggling a twice leaves b, a, since
    // a returns at the end.
    if (!m_selected.removeOne(userId))
        m_selected.append(userId);
    // A user hidden by the search is toggled too, only without a signal. The loop does not stop at
    // a match, so rows sharing an id would all update.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_candidates.at(m_rows.at(row)).userIdText() == userId)
            emit dataChanged(index(row), index(row), {SelectedRole});
    }
}

void GroupCandidateListModel::applyFilter() {
    // The indices are rebuilt inside the reset, so views drop their old row numbers first.
    beginResetModel();
    m_rows.clear();
    for (qsizetype i = 0; i < m_candidates.size(); ++i) {
        if (passesMemberFilter(m_candidates.at(i), m_search))
            m_rows.append(i);
    }
    endResetModel();
}

int GroupCandidateListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GroupCandidateListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Contact& candidate = m_candidates.at(m_rows.at(index.row()));
    switch (role) {
    case UserIdRole:
        return candidate.userIdText();
    case TitleRole:
        // groupCandidates keeps only contacts with a user id, so for its lists this fallback is
        // not empty.
        return candidate.label.isEmpty() ? candidate.userIdText() : candidate.label;
    case HandleRole:
        return u"@"_s + candidate.userIdText();
    case AvatarUrlRole:
        return resolveAvatarUrl(candidate.avatarUrlText(), m_serverUrl);
    case AvatarColorRole:
        return avatarColor(candidate.roomId + candidate.label);
    case InitialsRole:
        return initials(candidate.label);
    case SelectedRole:
        return m_selected.contains(candidate.userIdText());
    default:
        return {};
    }
}

QHash<int, QByteArray> GroupCandidateListModel::roleNames() const {
    return {
        {UserIdRole, "userId"},           {TitleRole, "title"},
        {HandleRole, "handle"},           {AvatarUrlRole, "avatarUrl"},
        {AvatarColorRole, "avatarColor"}, {InitialsRole, "initials"},
        {SelectedRole, "selected"},
    };
}

} // namespace zelk
