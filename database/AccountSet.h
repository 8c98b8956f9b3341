#pragma once
#include "database/Database.h"
#include "database/Progress.h"

#include <QStringList>

// Administrator operations on a whole account set (帐套), shared by QarvoSetup and the tests.
namespace AccountSet {
// Creates or upgrades the schema with its initial rows; sets admin's password when given.
void createOrUpgrade(Database& db, const QString& adminPassword = {});
// Empty when the schema is complete and every kept value equals a rebuild; otherwise what differs.
QStringList check(Database& db, const StepProgress& progress = {});
void rebuild(Database& db, const StepProgress& progress = {});
} // namespace AccountSet
