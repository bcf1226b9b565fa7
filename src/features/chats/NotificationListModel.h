#pragma once

#include "models/AppNotificationsResult.h"
#include "zelkcore.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The cards of the notifications sheet, in the order received. The list is loaded once per
// opening of the sheet and does not change while it is shown.
class ZELKCORE_EXPORT NotificationListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by NotificationsSheetController")

public:
    enum Role {
        ActorUserIdRole = Qt::UserRole + 1,
        NameRole,
        UnreadRole,
        PreviewRole,
        TimeRole,
        AvatarUrlRole,
        AvatarColorRole,
        InitialsRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setNotifications(const QList<AppNotification>& notifications, const QUrl& serverUrl);
    // The notification of `row`; an empty one for a row out of range.
    AppNotification notificationAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<AppNotification> m_notifications;
    QUrl m_serverUrl;
};

} // namespace zelk
