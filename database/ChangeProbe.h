#pragma once
#include <QStringList>

class Database;

// A cheap answer to "has this table changed since I read it?": every insert, update or
// delete on a probed table raises its counter in Sys_TableVersion (triggers on both
// backends). The small shared lists reopen only when their table's counter moved.
namespace ChangeProbe {
// The tables whose changes are counted: the small master lists windows keep open.
const QStringList& tables();
// Creates the counter rows and the triggers; safe to run on every upgrade.
void install(Database& db);
// The counter of a table; -1 when it is not probed.
qint64 version(Database& db, const QString& table);
} // namespace ChangeProbe
