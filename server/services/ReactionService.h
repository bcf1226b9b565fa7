#pragma once

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>

namespace zelk::server {

class Database;

// One reaction per user per message; summaries count them per emoji.
class ReactionService {
public:
    explicit ReactionService(Database& db);

    void set(qint64 messageSeq, const QString& userId, const QString& emoji);
    void clear(qint64 messageSeq, const QString& userId);
    void clearAll(qint64 messageSeq);

    // [{"emoji","count","reactedByMe"}…] in order of first use; without a viewer the
    // per-user mark is left out.
    QJsonArray summaryJson(qint64 messageSeq, const QString& viewerId) const;
    // The summaries of many messages at once (one query), keyed by seq.
    QHash<qint64, QJsonArray> summariesJson(const QList<qint64>& messageSeqs,
                                            const QString& viewerId) const;

private:
    Database& m_db;
};

} // namespace zelk::server
