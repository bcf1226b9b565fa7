/*
 * Stores message reactions and sums them up per emoji. The primary key (message_seq, user_id)
 * holds the rule of one reaction per user and message, and the writers rely on it instead of
 * looking first. Summaries are computed from the rows on each read, so a write has nothing else to
 * update.
 */
#include "services/ReactionService.h"

#include "Clock.h"
#include "storage/Database.h"

#include <QJsonObject>

namespace zelk::server {

ReactionService::ReactionService(Database& db)
    : m_db(db) {}

void ReactionService::set(qint64 messageSeq, const QString& userId, const QString& emoji) {
    m_db.transaction([&] {
        // A second reaction by the same user replaces the first and takes a new time, which can
        // move emoji in the summary. If A picks X at 10:00, B picks Y at 10:01 and A changes to Z
        // at 10:02, the order is Y, Z.
        m_db.exec(QStringLiteral("INSERT INTO reactions (message_seq, user_id, emoji, reacted_at) "
                                 "VALUES (?, ?, ?, ?) ON CONFLICT (message_seq, user_id) "
                                 "DO UPDATE SET emoji = excluded.emoji, "
                                 "reacted_at = excluded.reacted_at"),
                  {messageSeq, userId, emoji, nowIso()});
    });
}

void ReactionService::clear(qint64 messageSeq, const QString& userId) {
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("DELETE FROM reactions WHERE message_seq = ? AND user_id = ?"),
                  {messageSeq, userId});
    });
}

// Reactions refer to messages(seq) with foreign keys on, so they have to go before the message row
// can be deleted.
void ReactionService::clearAll(qint64 messageSeq) {
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("DELETE FROM reactions WHERE message_seq = ?"), {messageSeq});
    });
}

QJsonArray ReactionService::summaryJson(qint64 messageSeq, const QString& viewerId) const {
    // A message without reactions has no key in the hash, and value() then gives an empty array.
    return summariesJson({messageSeq}, viewerId).value(messageSeq);
}

QHash<qint64, QJsonArray> ReactionService::summariesJson(const QList<qint64>& messageSeqs,
                                                         const QString& viewerId) const {
    QHash<qint64, QJsonArray> summaries;
    if (messageSeqs.isEmpty())
        return summaries;
    // One placeholder per seq; the values themselves are bound.
    QStringList placeholders(messageSeqs.size(), QStringLiteral("?"));
    // The viewer goes first because MAX(user_id = ?) stands before the IN list in the statement.
    QVariantList values{viewerId};
    for (qint64 seq : messageSeqs)
        values.append(seq);
    // Each group is one emoji on one message. The comparison gives 1 for the viewer's own row and
    // 0 for others, so MAX is 1 exactly when the viewer is among them: rows of A and B seen by B
    // give 0 and 1, hence count 2 and reactedByMe true. A seq repeated in the list is not counted
    // twice.
    SqlRows query = m_db.exec(
        QStringLiteral("SELECT message_seq, emoji, COUNT(*), MAX(user_id = ?) FROM reactions "
                       "WHERE message_seq IN (%1) GROUP BY message_seq, emoji "
                       "ORDER BY message_seq, MIN(reacted_at), emoji")
            .arg(placeholders.join(QLatin1Char(','))),
        values);
    while (query.next()) {
        QJsonObject reaction{{QStringLiteral("emoji"), query.value(1).toString()},
                             {QStringLiteral("count"), query.value(2).toInt()}};
        if (!viewerId.isEmpty())
            reaction.insert(QStringLiteral("reactedByMe"), query.value(3).toInt() != 0);
        // operator[] creates the array at a message's first row; later rows append in the order of
        // the query.
        summaries[query.value(0).toLongLong()].append(reaction);
    }
    return summaries;
}

} // namespace zelk::server
