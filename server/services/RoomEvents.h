#pragma once

#include <QObject>
#include <QString>

namespace zelk::server {

// Membership changes announced after their transaction commits, so that the realtime side
// acts on them at once.
class RoomEvents : public QObject {
    Q_OBJECT

signals:
    // userId is no longer a member of roomId.
    void memberRemoved(const QString& roomId, const QString& userId);
};

} // namespace zelk::server
