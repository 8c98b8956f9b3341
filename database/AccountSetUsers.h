#pragma once
#include "database/Database.h"

#include <QStringList>

// Which programs have an account set open. On SQLite each program holds a lock on one slot
// of a small file beside the account set ("<file>-users"), released by the system when the
// program ends however it ends; on PostgreSQL the server's list of sessions is read, one
// program per application name (Database names each program's connections alike).
namespace AccountSetUsers {
// Marks this program as using the SQLite account set until it ends (nothing on PostgreSQL).
void join(const ConnectionSettings& s);
// The other programs using the account set, one line each; empty when there are none.
QStringList others(Database& db);
// PostgreSQL: ends the other programs' sessions on the account set. False with the reason when
// the server refused (the login may not end other users' sessions).
bool endOthers(Database& db, QString* error);
} // namespace AccountSetUsers
