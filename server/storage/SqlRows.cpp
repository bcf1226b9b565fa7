/*
 * Holds a prepared statement as taken while its rows are read, then resets it.
 */
#include "storage/SqlRows.h"

#include <utility>

namespace zelk::server {

SqlRows::SqlRows(PreparedStatement* cached)
    : m_statement(cached) {
    m_statement->inUse = true;
}

SqlRows::SqlRows(std::unique_ptr<PreparedStatement> own)
    : m_statement(own.get())
    , m_own(std::move(own)) {
    m_statement->inUse = true;
}

// The source is left with a null pointer, so its destructor neither resets nor releases the
// statement.
SqlRows::SqlRows(SqlRows&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
    , m_own(std::move(other.m_own)) {}

SqlRows::~SqlRows() {
    if (!m_statement)
        return;
    m_statement->query.finish();
    m_statement->inUse = false;
}

} // namespace zelk::server
