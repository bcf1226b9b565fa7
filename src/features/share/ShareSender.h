#pragma once

#include "core/Session.h"
#include "share/SharedItem.h"
#include "zelkcore.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

namespace zelk {

class MessagesApi;

// Sends a share into one room: the files uploaded one after another and carried by one
// attachment message (the comment as the first file's caption), then the shared texts and
// links as one text message (with the comment when no file carries it). So a share makes at
// most two messages. Throws the first failure; what was sent before it stays sent.
ZELKCORE_EXPORT QCoro::Task<> sendShare(const MessagesApi& api, Session session, QString roomId,
                                        QList<SharedItem> items, QString comment);

} // namespace zelk
