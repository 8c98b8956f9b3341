#pragma once
#include "database/Database.h"

#include <QString>
#include <functional>

// Backup files (*.cxbak) of an account set and their restore, for both backends.
// SQLite: an online copy of the database file (VACUUM INTO), checked by integrity_check and
// the expected tables; restored page by page through SQLite's online backup. PostgreSQL: a pg_dump custom archive (pg_dump -Fc), read back with
// pg_restore; the programs run without a shell and take the password from libpq's file or
// environment, never from us.
namespace BackupRestore {

enum class FileKind { Missing, Unknown, SQLite, PgArchive };
FileKind kindOf(const QString& file);

// What a long backup or restore reports on its way, and how it is stopped (a window's "取消").
// `stopped` is asked between steps and while a PostgreSQL tool runs; a stopped backup leaves
// no file, a stopped restore leaves the account set as it was. Past the point where the
// restored data replace the current ones the work is no longer stopped.
struct Progress {
    std::function<void(qint64 done, qint64 total, const QString& what)> report;
    std::function<bool()> stopped;
};

// Writes a backup of `db` to `file`, replacing it. The file appears only once it has been
// verified; on failure nothing is left behind and `error` says why.
bool backup(Database& db, const QString& file, QString* error, const Progress& progress = {});

// True when `file` is a backup this account set can be restored from (same backend, sound,
// the expected tables, a schema version not newer than the program's).
bool verify(const ConnectionSettings& target, const QString& file, QString* error);

struct RestoreOptions {
    // PostgreSQL: other programs on the account set refuse the restore unless their sessions
    // may be ended (the user confirmed it).
    bool endOtherSessions = false;
    // PostgreSQL: the longest pg_dump or pg_restore may run (0: 30 minutes); then it is
    // stopped and the account set stays as it was.
    int toolTimeoutMs = 0;
    Progress progress;
};

// Replaces the data of `db` by the backup's. The current data stay in place until the
// restored set has passed `check`; on any failure they are still there and `error` says why.
// SQLite: the checked copy's pages replace the account set's in one write transaction; the
// other programs read the restored data from their next statement on. Every restore raises
// the restore stamp, and every program on the account set learns of it by comparing.
// On PostgreSQL `db`'s connection should be reopened (or the program restarted) afterwards.
bool restore(Database& db, const QString& file, QString* error, const RestoreOptions& options = {});

// Changes with every restore of the account set (0 before the first).
qint64 restoreStamp(Database& db);

// PostgreSQL tools: the newest pg_dump/pg_restore found (QARVO_PG_BIN, Debian's versioned
// folders, PATH); empty when missing.
QString pgTool(const QString& name);

} // namespace BackupRestore
