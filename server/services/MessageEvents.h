#pragma once

#include "services/MessageRecord.h"

#include <QObject>

namespace zelk::server {

// Every change of stored messages passes through here after its transaction commits, so the
// realtime side can broadcast REST changes exactly like its own.
class MessageEvents : public QObject {
    Q_OBJECT

signals:
    void messageStored(const zelk::server::MessageRecord& message);
    void messageEdited(const QString& roomId, const QString& messageId, const QString& ciphertext,
                       const QString& editedAt);
    void messageDeleted(const QString& roomId, const QString& messageId);
    // Read the counts with ReactionService::summaryJson(seq, {}).
    void reactionsChanged(const QString& roomId, const QString& messageId, qint64 seq);
    // The status the sender sees rose.
    void deliveryStatusChanged(const QString& roomId, const QString& messageId,
                               const QString& senderId, const QString& status);
};

} // namespace zelk::server
