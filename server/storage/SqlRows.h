#pragma once

#include <QSqlQuery>
#include <QVariant>

#include <memory>

namespace zelk::server {

// A statement prepared once and run many times; inUse marks it taken by a live SqlRows.
struct PreparedStatement {
    QSqlQuery query;
    bool inUse = false;
    quint64 lastUse = 0;
};

// The outcome of one statement run by Database: its rows, read forward. When it goes out of
// scope the statement is reset, so it never keeps a read snapshot (and the WAL) pinned, and
// goes back to the statement cache for the next run.
class SqlRows {
public:
    // A cached statement, handed back when this ends.
    explicit SqlRows(PreparedStatement* cached);
    // A statement of its own, for one run.
    explicit SqlRows(std::unique_ptr<PreparedStatement> own);
    SqlRows(SqlRows&& other) noexcept;
    SqlRows& operator=(SqlRows&&) = delete;
    SqlRows(const SqlRows&) = delete;
    SqlRows& operator=(const SqlRows&) = delete;
    ~SqlRows();

    bool next() { return m_statement->query.next(); }
    QVariant value(int column) const { return m_statement->query.value(column); }
    qint64 lastInsertId() const { return m_statement->query.lastInsertId().toLongLong(); }
    int numRowsAffected() const { return m_statement->query.numRowsAffected(); }

    QSqlQuery& query() { return m_statement->query; }

private:
    PreparedStatement* m_statement;
    std::unique_ptr<PreparedStatement> m_own;
};

} // namespace zelk::server
