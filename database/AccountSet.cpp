/*
 * Administrator operations on an account set: creating or upgrading the schema, checking it and
 * rebuilding the derived values.
 */
#include "database/AccountSet.h"

#include "database/DecimalPlaces.h"
#include "database/Effects.h"
#include "database/InitialRows.h"
#include "database/Schema.h"
#include "database/SchemaManager.h"

void AccountSet::createOrUpgrade(Database& db, const QString& adminPassword)
{
    SchemaManager(db).createOrUpgrade();
    // The decimal-place rows are completed after every create or upgrade.
    DecimalPlaces::completeRows(db);
    // Admin's password is set only for a non-null string. The default {} is null, so an upgrade
    // leaves the password alone.
    if (!adminPassword.isNull()) InitialRows::setAdminPassword(db, adminPassword);
}

QStringList AccountSet::check(Database& db, const StepProgress& progress)
{
    SchemaManager sm(db);
    QStringList out;
    const int version = sm.storedVersion();
    if (version != Schema::kVersion)
        out << QStringLiteral("数据库版本 %1，程序需要版本 %2").arg(version).arg(Schema::kVersion);
    for (const QString& m : sm.missing()) out << QStringLiteral("缺少 %1").arg(m);
    // Derived values are compared only when the version and schema are already sound.
    if (out.isEmpty()) out << Effects::differences(db, Effects::all(), progress);
    return out;
}

void AccountSet::rebuild(Database& db, const StepProgress& progress)
{
    // The rebuild either commits as a whole or is never committed.
    Database::Transaction tx(db);
    Effects::rebuild(db, Effects::all(), progress);
    tx.commit();
}
