#pragma once

class Database;

// Stops the statement a connection is running, from any thread: SQLite's interrupt, or
// PostgreSQL's cancel request on a connection of its own. Made on the connection's thread
// while it is open; the statement it stops fails with an error (and a transaction it was in
// rolls back with it). Dropped before the connection closes.
class StatementCancel {
public:
    explicit StatementCancel(Database& db);
    ~StatementCancel();
    StatementCancel(const StatementCancel&) = delete;
    StatementCancel& operator=(const StatementCancel&) = delete;

    void cancel();

private:
    void* m_sqlite = nullptr; // sqlite3*
    void* m_pg = nullptr;     // PGcancel*
};
