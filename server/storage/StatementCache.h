#pragma once

#include "storage/SqlRows.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <unordered_map>

namespace zelk::server {

// Statements prepared once per connection and reused: parsing the SQL costs more than running
// most of the service's statements. Bounded: past the capacity the least recently used idle
// statement is dropped.
class StatementCache {
public:
    static constexpr std::size_t kCapacity = 96;

    explicit StatementCache(const QSqlDatabase& db);

    // The statement for sql, ready for its values; throws std::runtime_error when it does not
    // prepare. A statement still being read (the same SQL run again from inside the loop over
    // its rows) gets a fresh one-off copy instead.
    SqlRows acquire(const QString& sql);
    void clear() { m_statements.clear(); }

private:
    std::unique_ptr<PreparedStatement> prepare(const QString& sql) const;
    void evictOne();

    QSqlDatabase m_db;
    std::unordered_map<QString, std::unique_ptr<PreparedStatement>> m_statements;
    quint64 m_uses = 0;
};

} // namespace zelk::server
