#pragma once
#include "database/Database.h"

#include <QStringList>
#include <functional>

// Moving a shop from one computer to a shared server: an SQLite account set copied into an
// empty PostgreSQL database, in one transaction, then checked (every table's row count
// equal, the kept values equal to a rebuild). The SQLite file is only read.
namespace AccountSetCopy {
// Empty when the copy is complete and sound; otherwise what went wrong, in the shop's words.
// `progress` hears each table with its row count as it is copied.
QStringList copy(Database& from, Database& to, const std::function<void(const QString& table, qint64 rows)>& progress = {});
} // namespace AccountSetCopy
