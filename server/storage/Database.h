#pragma once

#include "storage/SqlRows.h"
#include "storage/StatementCache.h"
#include "storage/WalCheckpointer.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>

namespace zelk::server {

// The service's one SQLite database: opened on construction, schema created on first start.
// Every statement binds its values; no SQL text is ever built from request input.
// Every change runs inside transaction(), which also moves generation() on.
class Database {
public:
    explicit Database(const QString& filePath);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one statement with bound values; throws std::runtime_error on failure. The statement
    // is prepared on its first run and reused after.
    SqlRows exec(const QString& sql, const QVariantList& values = {}) const;
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;

    // Grows with every committed transaction: readers that cache results compare it.
    quint64 generation() const { return m_generation; }

    // Runs work inside one transaction (joining an outer one if already open):
    // committed when work returns, rolled back when it throws.
    template <typename Work> auto transaction(Work&& work) -> decltype(work()) {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commit();
            } else {
                auto result = work();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

private:
    static constexpr quint64 kCommitsPerCheckpoint = 100;

    void createSchema();
    void begin();
    void commit();
    void rollback();

    QString m_connectionName;
    QSqlDatabase m_db;
    // Reusing a prepared statement changes no stored data.
    mutable std::unique_ptr<StatementCache> m_statements;
    std::unique_ptr<WalCheckpointer> m_checkpointer;
    int m_transactionDepth = 0;
    quint64 m_generation = 0;
    bool m_rollbackOnly = false;
};

} // namespace zelk::server
