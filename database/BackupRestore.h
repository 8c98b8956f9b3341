#pragma once
#include "database/Database.h"

#include <QString>

// Backup files (*.cxbak) of an account set and their restore, for both backends.
// SQLite: an online copy of the database file (VACUUM INTO), checked by integrity_check and
// the expected tables. PostgreSQL: a pg_dump custom archive (pg_dump -Fc), read back with
// pg_restore; the programs run without a shell and take the password from libpq's file or
// environment, never from us.
namespace BackupRestore {

enum class FileKind { Missing, Unknown, SQLite, PgArchive };
FileKind kindOf(const QString& file);

// Writes a backup of `db` to `file`, replacing it. The file appears only once it has been
// verified; on failure nothing is left behind and `error` says why.
bool backup(Database& db, const QString& file, QString* error);

// True when `file` is a backup this account set can be restored from (same backend, sound,
// the expected tables, a schema version not newer than the program's).
bool verify(const ConnectionSettings& target, const QString& file, QString* error);

// Replaces the data of `db` by the backup's. The current data stay in place until the
// restored set has passed `check`; on any failure they are still there and `error` says why.
// On PostgreSQL `db`'s connection should be reopened (or the program restarted) afterwards.
bool restore(Database& db, const QString& file, QString* error);

// PostgreSQL tools: the newest pg_dump/pg_restore found (QARVO_PG_BIN, Debian's versioned
// folders, PATH); empty when missing.
QString pgTool(const QString& name);

} // namespace BackupRestore
