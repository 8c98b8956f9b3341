#include "database/SystemMaintenance.h"

#include "database/Effects.h"
#include "database/InitialRows.h"
#include "database/Schema.h"

namespace {

QStringList tablesWithPrefixes(const QStringList& prefixes)
{
    QStringList out;
    for (const TableDef& t : Schema::instance().tables())
        for (const QString& p : prefixes)
            if (t.name.startsWith(p, Qt::CaseSensitive)) {
                out << t.name;
                break;
            }
    return out;
}

// The kept values' triggers are off while tables are emptied (a line deleted after its kept
// row would write that row again); the caller rebuilds every kept value afterwards.
void empty(Database& db, const QStringList& tables)
{
    Effects::installTriggers(db, {});
    for (const QString& t : tables) db.execScript(db.dialect().truncate(t));
    Effects::installTriggers(db);
}

// Running programs re-read their cached lists when a change counter moves.
void bumpChangeCounters(Database& db) { db.exec(QStringLiteral("UPDATE Sys_TableVersion SET FVersion=FVersion+1")); }

} // namespace

QStringList SystemMaintenance::billTables()
{
    return tablesWithPrefixes({QStringLiteral("B_"), QStringLiteral("S_"), QStringLiteral("C_"), QStringLiteral("WX_")});
}

QStringList SystemMaintenance::masterTables() { return tablesWithPrefixes({QStringLiteral("Bs_")}); }

void SystemMaintenance::clearBills(Database& db)
{
    Database::Transaction tx(db);
    empty(db, billTables());
    db.exec(QStringLiteral("DELETE FROM Sys_UnStockAmount"));
    Effects::rebuild(db);
    bumpChangeCounters(db);
    tx.commit();
}

void SystemMaintenance::initialiseAll(Database& db)
{
    Database::Transaction tx(db);
    empty(db, masterTables() + billTables()
                  + QStringList{QStringLiteral("Sys_Column"), QStringLiteral("Sys_Right"), QStringLiteral("Sys_UnStockAmount"),
                                QStringLiteral("Sys_Counter")});
    db.exec(QStringLiteral("DELETE FROM Sys_RoleInfo WHERE FRoleID<>?"), {InitialRows::kAdminRole});
    db.exec(QStringLiteral("DELETE FROM Sys_UserInfo WHERE FUserID<>'1'"));
    // The administrator's own row stays with its password; its role is the unrestricted one.
    db.exec(QStringLiteral("UPDATE Sys_UserInfo SET FRoleID=?, FEnable=0 WHERE FUserID='1'"), {InitialRows::kAdminRole});
    InitialRows::complete(db);
    Effects::rebuild(db);
    bumpChangeCounters(db);
    tx.commit();
}
