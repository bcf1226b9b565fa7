/*
 * Hands out prepared statements by their SQL text, preparing a text on its first use and reusing
 * it later. The inUse flag, set and cleared by SqlRows, decides whether a stored statement may be
 * lent out or evicted.
 */
#include "storage/StatementCache.h"

#include <QSqlError>

#include <stdexcept>

namespace zelk::server {

StatementCache::StatementCache(const QSqlDatabase& db)
    : m_db(db) {}

SqlRows StatementCache::acquire(const QString& sql) {
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        if (m_statements.size() >= kCapacity)
            evictOne();
        // prepare() runs before the insertion, so SQL that fails to prepare leaves no entry.
        found = m_statements.emplace(sql, prepare(sql)).first;
    } else if (found->second->inUse) {
        return SqlRows(prepare(sql));
    }
    // A running count, not a clock: the smallest lastUse is the oldest.
    found->second->lastUse = ++m_uses;
    return SqlRows(found->second.get());
}

std::unique_ptr<PreparedStatement> StatementCache::prepare(const QString& sql) const {
    auto statement = std::make_unique<PreparedStatement>();
    statement->query = QSqlQuery(m_db);
    statement->query.setForwardOnly(true);
    if (!statement->query.prepare(sql)) {
        throw std::runtime_error(
            (QStringLiteral("cannot prepare a statement: ") + statement->query.lastError().text())
                .toStdString());
    }
    return statement;
}

// With every statement in use nothing is dropped, and the map grows past kCapacity.
void StatementCache::evictOne() {
    auto oldest = m_statements.end();
    for (auto it = m_statements.begin(); it != m_statements.end(); ++it) {
        if (!it->second->inUse &&
            (oldest == m_statements.end() || it->second->lastUse < oldest->second->lastUse))
            oldest = it;
    }
    if (oldest != m_statements.end())
        m_statements.erase(oldest);
}

} // namespace zelk::server
