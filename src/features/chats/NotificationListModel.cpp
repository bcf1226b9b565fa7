/*
 * Serves a list of notifications to QML as display-ready values. setNotifications swaps in a whole
 * list together with the server address, and data then works out names, previews, times and avatar
 * details from the stored notification each time a role is read. No derived value is kept, so the
 * two stored fields are the model's only state.
 */
#include "features/chats/NotificationListModel.h"

#include "core/inbox/ContactRowText.h"
#include "features/chats/NotificationSheetText.h"
#include "widgets/ContactAvatar.h"

namespace zelk {

namespace {
// A display name made only of spaces counts as missing, and the user id takes its place.
QString actorName(const AppNotification& notification) {
    const QString name = notification.actorDisplayName.trimmed();
    return name.isEmpty() ? notification.actorUserId : name;
}
} // namespace

void NotificationListModel::setNotifications(const QList<AppNotification>& notifications,
                                             const QUrl& serverUrl) {
    // Both fields change inside one reset, because avatar addresses are resolved against
    // m_serverUrl and a view must not read new rows with the old address.
    beginResetModel();
    m_notifications = notifications;
    m_serverUrl = serverUrl;
    endResetModel();
}

AppNotification NotificationListModel::notificationAt(int row) const {
    return m_notifications.value(row);
}

int NotificationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_notifications.size());
}

QVariant NotificationListModel::data(const QModelIndex& index, int role) const {
    // Protects the unchecked at() below: an index that is invalid, past the end or from another
    // model gets an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const AppNotification& notification = m_notifications.at(index.row());
    switch (role) {
    case ActorUserIdRole:
        return notification.actorUserId;
    case NameRole:
        return actorName(notification);
    case UnreadRole:
        return notification.isUnread();
    case PreviewRole:
        return notificationPreview(notification);
    case TimeRole:
        return formatContactTime(notification.createdAt);
    case AvatarUrlRole:
        return resolveAvatarUrl(notification.actorAvatarUrl, m_serverUrl);
    case AvatarColorRole:
        return avatarColor(notification.actorUserId);
    case InitialsRole:
        return initials(actorName(notification));
    default:
        return {};
    }
}

QHash<int, QByteArray> NotificationListModel::roleNames() const {
    return {
        {ActorUserIdRole, "actorUserId"}, {NameRole, "name"},         {UnreadRole, "unread"},
        {PreviewRole, "preview"},         {TimeRole, "time"},         {AvatarUrlRole, "avatarUrl"},
        {AvatarColorRole, "avatarColor"}, {InitialsRole, "initials"},
    };
}

} // namespace zelk
