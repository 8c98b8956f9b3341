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
// Steps reported: one per table emptied, then the rebuild's own (its share scaled in).
void empty(Database& db, const QStringList& tables, const StepProgress& progress, int total)
{
    Effects::installTriggers(db, {});
    int done = 0;
    for (const QString& t : tables) {
        if (progress) progress(done++, total, QStringLiteral("清空 %1").arg(t));
        db.execScript(db.dialect().truncate(t));
    }
    Effects::installTriggers(db);
}

// The rebuild after emptying `emptied` tables, reported as the steps after them.
void rebuildAfter(Database& db, int emptied, int total, const StepProgress& progress)
{
    Effects::rebuild(db, Effects::all(), progress ? StepProgress([&](int d, int t, const QString& what) {
        progress(emptied + (t ? d * (total - emptied) / t : 0), total, what);
    }) : StepProgress());
}

// The rebuild's share of the steps.
constexpr int kRebuildSteps = 20;

// Running programs re-read their cached lists when a change counter moves.
void bumpChangeCounters(Database& db) { db.exec(QStringLiteral("UPDATE Sys_TableVersion SET FVersion=FVersion+1")); }

} // namespace

QStringList SystemMaintenance::billTables()
{
    return tablesWithPrefixes({QStringLiteral("B_"), QStringLiteral("S_"), QStringLiteral("C_"), QStringLiteral("WX_")});
}

QStringList SystemMaintenance::masterTables() { return tablesWithPrefixes({QStringLiteral("Bs_")}); }

void SystemMaintenance::clearBills(Database& db, const StepProgress& progress)
{
    Database::Transaction tx(db);
    const QStringList tables = billTables();
    const int total = int(tables.size()) + kRebuildSteps;
    empty(db, tables, progress, total);
    db.exec(QStringLiteral("DELETE FROM Sys_UnStockAmount"));
    rebuildAfter(db, int(tables.size()), total, progress);
    bumpChangeCounters(db);
    tx.commit();
}

void SystemMaintenance::initialiseAll(Database& db, const StepProgress& progress)
{
    Database::Transaction tx(db);
    const QStringList tables = masterTables() + billTables()
        + QStringList{QStringLiteral("Sys_Column"), QStringLiteral("Sys_Right"), QStringLiteral("Sys_UnStockAmount"),
                      QStringLiteral("Sys_Counter")};
    const int total = int(tables.size()) + kRebuildSteps;
    empty(db, tables, progress, total);
    db.exec(QStringLiteral("DELETE FROM Sys_RoleInfo WHERE FRoleID<>?"), {InitialRows::kAdminRole});
    db.exec(QStringLiteral("DELETE FROM Sys_UserInfo WHERE FUserID<>'1'"));
    // The administrator's own row stays with its password; its role is the unrestricted one.
    db.exec(QStringLiteral("UPDATE Sys_UserInfo SET FRoleID=?, FEnable=0 WHERE FUserID='1'"), {InitialRows::kAdminRole});
    InitialRows::complete(db);
    rebuildAfter(db, int(tables.size()), total, progress);
    bumpChangeCounters(db);
    tx.commit();
}
