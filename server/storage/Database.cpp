#include "storage/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace zelk::server {

namespace {

const char* const kSchema[] = {
    R"(CREATE TABLE IF NOT EXISTS users (
        user_id TEXT PRIMARY KEY,
        display_name TEXT NOT NULL DEFAULT '',
        about TEXT NOT NULL DEFAULT '',
        avatar_url TEXT NOT NULL DEFAULT '',
        cover_url TEXT NOT NULL DEFAULT '',
        city TEXT NOT NULL DEFAULT '',
        website TEXT NOT NULL DEFAULT '',
        created_at TEXT NOT NULL,
        password_hash BLOB NOT NULL,
        password_salt BLOB NOT NULL,
        password_iterations INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS devices (
        device_id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(user_id),
        device_name TEXT NOT NULL,
        platform TEXT NOT NULL,
        created_at TEXT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS devices_by_user ON devices(user_id)",
    R"(CREATE TABLE IF NOT EXISTS tokens (
        token_hash BLOB PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(user_id),
        device_id TEXT NOT NULL REFERENCES devices(device_id),
        created_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS follows (
        follower_id TEXT NOT NULL REFERENCES users(user_id),
        followee_id TEXT NOT NULL REFERENCES users(user_id),
        created_at TEXT NOT NULL,
        PRIMARY KEY (follower_id, followee_id)) WITHOUT ROWID)",
    "CREATE INDEX IF NOT EXISTS follows_by_followee ON follows(followee_id)",
    R"(CREATE TABLE IF NOT EXISTS rooms (
        room_id TEXT PRIMARY KEY,
        kind TEXT NOT NULL,
        title TEXT NOT NULL DEFAULT '',
        about TEXT NOT NULL DEFAULT '',
        avatar_url TEXT NOT NULL DEFAULT '',
        created_by TEXT NOT NULL,
        created_at TEXT NOT NULL,
        last_message_seq INTEGER))",
    // role: "owner" or "member" of a direct or group room, "follower" of a wall.
    R"(CREATE TABLE IF NOT EXISTS room_members (
        room_id TEXT NOT NULL REFERENCES rooms(room_id),
        user_id TEXT NOT NULL REFERENCES users(user_id),
        role TEXT NOT NULL,
        joined_at TEXT NOT NULL,
        read_sent_at TEXT NOT NULL DEFAULT '',
        unread_count INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (room_id, user_id)) WITHOUT ROWID)",
    "CREATE INDEX IF NOT EXISTS room_members_by_user ON room_members(user_id, room_id)",
    // People removed from a group, kept out of its invitation until added again.
    R"(CREATE TABLE IF NOT EXISTS removed_members (
        room_id TEXT NOT NULL REFERENCES rooms(room_id),
        user_id TEXT NOT NULL REFERENCES users(user_id),
        removed_at TEXT NOT NULL,
        PRIMARY KEY (room_id, user_id)) WITHOUT ROWID)",
    R"(CREATE TABLE IF NOT EXISTS topics (
        topic_id TEXT PRIMARY KEY,
        room_id TEXT NOT NULL REFERENCES rooms(room_id),
        title TEXT NOT NULL,
        created_by TEXT NOT NULL,
        created_at TEXT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS topics_by_room ON topics(room_id, created_at)",
    // topic_id is '' for the general topic.
    R"(CREATE TABLE IF NOT EXISTS messages (
        seq INTEGER PRIMARY KEY AUTOINCREMENT,
        message_id TEXT NOT NULL UNIQUE,
        room_id TEXT NOT NULL REFERENCES rooms(room_id),
        topic_id TEXT NOT NULL DEFAULT '',
        sender_id TEXT NOT NULL,
        sender_device_id TEXT NOT NULL,
        ciphertext TEXT NOT NULL,
        sent_at TEXT NOT NULL,
        kind TEXT NOT NULL,
        delivery_status TEXT NOT NULL,
        edited_at TEXT,
        reply_to_message_id TEXT, reply_to_sender_id TEXT, reply_to_kind TEXT,
        reply_to_ciphertext TEXT, reply_to_sent_at TEXT,
        forward_of_message_id TEXT, forward_of_sender_id TEXT, forward_of_kind TEXT,
        forward_of_ciphertext TEXT, forward_of_sent_at TEXT,
        stored_at TEXT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS messages_by_room_time ON messages(room_id, sent_at, seq)",
    "CREATE INDEX IF NOT EXISTS messages_by_room_topic_time "
    "ON messages(room_id, topic_id, sent_at, seq)",
    R"(CREATE TABLE IF NOT EXISTS reactions (
        message_seq INTEGER NOT NULL REFERENCES messages(seq),
        user_id TEXT NOT NULL,
        emoji TEXT NOT NULL,
        reacted_at TEXT NOT NULL,
        PRIMARY KEY (message_seq, user_id)) WITHOUT ROWID)",
    // Messages a device has not received yet.
    R"(CREATE TABLE IF NOT EXISTS offline_queue (
        device_id TEXT NOT NULL,
        message_seq INTEGER NOT NULL,
        PRIMARY KEY (device_id, message_seq)) WITHOUT ROWID)",
    "CREATE INDEX IF NOT EXISTS offline_queue_by_message ON offline_queue(message_seq)",
    R"(CREATE TABLE IF NOT EXISTS files (
        file_id TEXT PRIMARY KEY,
        owner_id TEXT NOT NULL,
        file_name TEXT NOT NULL,
        mime_type TEXT NOT NULL,
        size_bytes INTEGER NOT NULL,
        created_at TEXT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS files_by_name ON files(file_name, created_at)",
    R"(CREATE TABLE IF NOT EXISTS notifications (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id TEXT NOT NULL,
        type TEXT NOT NULL,
        actor_user_id TEXT NOT NULL,
        room_id TEXT NOT NULL,
        message_id TEXT NOT NULL,
        payload TEXT NOT NULL,
        status TEXT NOT NULL,
        created_at TEXT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS notifications_by_user ON notifications(user_id, id)",
    "CREATE INDEX IF NOT EXISTS notifications_unread ON notifications(user_id, status)",
    // Every change that can alter a room's contact-list row gives the room the next version of
    // one sequence for all rooms, so a reader that keeps rows asks which rooms moved past the
    // version it saw and rebuilds only those. Kept by triggers: no writer can miss it.
    R"(CREATE TABLE IF NOT EXISTS room_versions (
        room_id TEXT PRIMARY KEY,
        version INTEGER NOT NULL) WITHOUT ROWID)",
    "CREATE INDEX IF NOT EXISTS room_versions_by_version ON room_versions(version)",
};

// Gives roomId the next version of the one sequence for all rooms.
#define BUMP_ROOM_VERSION(roomId)                                                                  \
    "INSERT INTO room_versions (room_id, version) VALUES (" roomId ", " NEXT_ROOM_VERSION ") "     \
    "ON CONFLICT (room_id) DO UPDATE SET version = excluded.version;"
#define NEXT_ROOM_VERSION "(SELECT COALESCE(MAX(version), 0) + 1 FROM room_versions)"

// Triggers are code rather than data: replaced on every start, so that a database always runs
// the current ones.
struct Trigger {
    const char* name;
    const char* definition;
};
const Trigger kTriggers[] = {
    {"room_version_messages_inserted",
     "AFTER INSERT ON messages BEGIN " BUMP_ROOM_VERSION("NEW.room_id") " END"},
    {"room_version_messages_updated",
     "AFTER UPDATE ON messages BEGIN " BUMP_ROOM_VERSION("NEW.room_id") " END"},
    {"room_version_messages_deleted",
     "AFTER DELETE ON messages BEGIN " BUMP_ROOM_VERSION("OLD.room_id") " END"},
    {"room_version_rooms_updated",
     "AFTER UPDATE ON rooms BEGIN " BUMP_ROOM_VERSION("NEW.room_id") " END"},
    {"room_version_members_inserted",
     "AFTER INSERT ON room_members BEGIN " BUMP_ROOM_VERSION("NEW.room_id") " END"},
    {"room_version_members_updated",
     "AFTER UPDATE ON room_members BEGIN " BUMP_ROOM_VERSION("NEW.room_id") " END"},
    {"room_version_members_deleted",
     "AFTER DELETE ON room_members BEGIN " BUMP_ROOM_VERSION("OLD.room_id") " END"},
    // A profile shows in the rows of every room its user is in (direct rooms, the own wall).
    {"room_version_users_updated",
     "AFTER UPDATE ON users BEGIN INSERT INTO room_versions (room_id, version) "
     "SELECT room_id, " NEXT_ROOM_VERSION " FROM room_members WHERE user_id = NEW.user_id "
     "ON CONFLICT (room_id) DO UPDATE SET version = excluded.version; END"},
};

#undef BUMP_ROOM_VERSION
#undef NEXT_ROOM_VERSION

[[noreturn]] void fail(const QString& what, const QSqlError& error) {
    throw std::runtime_error((what + QStringLiteral(": ") + error.text()).toStdString());
}

} // namespace

Database::Database(const QString& filePath)
    : m_connectionName(QStringLiteral("zelk-server-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(filePath);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open())
        fail(QStringLiteral("cannot open the database"), m_db.lastError());
    m_statements = std::make_unique<StatementCache>(m_db);
    // WAL with synchronous=NORMAL: a commit survives a crash of the process (not a power loss,
    // which may drop the last commits). Temporary b-trees stay in memory; the page cache keeps
    // SQLite's bounded default (2 MiB), so memory stays flat as the database grows.
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    // Checkpoints run on their own thread (see commit()), not inside a commit here.
    exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    createSchema();
    m_checkpointer = std::make_unique<WalCheckpointer>(filePath);
}

Database::~Database() {
    // Closed before the main connection, which as the last one checkpoints what is left.
    m_checkpointer.reset();
    m_statements.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

SqlRows Database::exec(const QString& sql, const QVariantList& values) const {
    SqlRows rows = m_statements->acquire(sql);
    QSqlQuery& query = rows.query();
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        // A null QString would bind as SQL NULL; texts are never NULL here (NULL is QVariant()).
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        query.bindValue(i, nullText ? QVariant(QStringLiteral("")) : value);
    }
    if (!query.exec())
        fail(QStringLiteral("statement failed"), query.lastError());
    return rows;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) const {
    SqlRows rows = exec(sql, values);
    return rows.next() ? rows.value(0) : QVariant();
}

void Database::createSchema() {
    transaction([this] {
        for (const char* statement : kSchema)
            exec(QString::fromUtf8(statement));
        for (const Trigger& trigger : kTriggers) {
            const QString name = QString::fromLatin1(trigger.name);
            exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
            exec(QStringLiteral("CREATE TRIGGER ") + name + QLatin1Char(' ') +
                 QString::fromLatin1(trigger.definition));
        }
    });
}

void Database::begin() {
    if (m_transactionDepth++ == 0) {
        m_rollbackOnly = false;
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

void Database::commit() {
    if (m_transactionDepth > 1) {
        --m_transactionDepth;
        return;
    }
    // A throw here leaves the depth for rollback(), which undoes the whole transaction.
    if (m_rollbackOnly)
        throw std::runtime_error("transaction rolled back by an inner failure");
    exec(QStringLiteral("COMMIT"));
    m_transactionDepth = 0;
    // Near SQLite's own interval of 1000 log pages: a commit here writes a few pages.
    if (++m_generation % kCommitsPerCheckpoint == 0 && m_checkpointer)
        m_checkpointer->request();
}

void Database::rollback() {
    // An inner failure dooms the outer transaction too.
    if (--m_transactionDepth > 0) {
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

} // namespace zelk::server
