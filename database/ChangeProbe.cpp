/*
 * Keeps one counter row per probed table in Sys_TableVersion and has the database itself raise it.
 * install() first seeds each missing row at 0, then recreates the triggers. On SQLite these are
 * three AFTER triggers per table, one each for INSERT, UPDATE and DELETE. On PostgreSQL each table
 * gets one statement-level trigger that calls a plpgsql function. version() only reads the counter
 * back, so a caller compares two readings to learn whether the table was written in between.
 */
#include "database/ChangeProbe.h"

#include "database/Database.h"

const QStringList& ChangeProbe::tables()
{
    static const QStringList list = {"Bs_ProviderInfo", "Bs_Unit",     "Bs_Colour",   "Bs_StockInfo", "Bs_Type",
                                     "Bs_Pack",         "Bs_AreaInfo", "Bs_ClientType", "Bs_ClientTypeInfo", "Bs_Employee", "Bs_BankInfo",
                                     "Bs_ChargeInfo",   "Sys_RoleInfo", "Sys_UserInfo"};
    return list;
}

void ChangeProbe::install(Database& db)
{
    const bool lite = db.dialect().isSQLite();
    for (const QString& t : tables()) {
        // The row is inserted only when missing, so running install again keeps the counts already
        // reached.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_TableVersion WHERE FTableName=?"), {t}).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO Sys_TableVersion(FTableName,FVersion) VALUES(?,0)"), {t});
        // Table names come from the list above, never from input.
        const QString bump = QStringLiteral("UPDATE Sys_TableVersion SET FVersion=FVersion+1 WHERE FTableName='%1'").arg(t);
        // Bs_Unit gives cv_bs_unit; on SQLite the event's first three letters follow, as
        // cv_bs_unit_ins, cv_bs_unit_upd and cv_bs_unit_del.
        const QString base = QStringLiteral("cv_") + t.toLower();
        if (lite) {
            for (const char* ev : {"INSERT", "UPDATE", "DELETE"}) {
                const QString name = base + '_' + QString::fromLatin1(ev).left(3).toLower();
                // SQLite has no CREATE OR REPLACE for triggers, so dropping first lets a rerun
                // recreate the trigger with the current statement.
                db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
                db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END").arg(name, QString::fromLatin1(ev), t, bump));
            }
        } else {
            // The NULL result is ignored for an AFTER trigger; here one statement raises the
            // counter once however many rows it touches, while SQLite's triggers fire for every
            // row.
            db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $cv$\nBEGIN\n  %2;\n  "
                                   "RETURN NULL;\nEND\n$cv$")
                        .arg(base, bump));
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(base, t));
            db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %1()")
                        .arg(base, t));
        }
    }
}

qint64 ChangeProbe::version(Database& db, const QString& table)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT FVersion FROM Sys_TableVersion WHERE FTableName=?"), {table});
    // scalar gives an invalid, null QVariant when no row matches, so an unprobed table reads as
    // -1.
    return v.isNull() ? -1 : v.toLongLong();
}
