#include "database/SchemaManager.h"

#include "database/ChangeProbe.h"
#include "database/Effects.h"
#include "database/InitialRows.h"
#include "database/Schema.h"

#include <QSqlField>
#include <QSqlRecord>

QStringList SchemaManager::existingColumns(const QString& table)
{
    QStringList out;
    const QString sql = m_db.dialect().isSQLite()
        ? QStringLiteral("SELECT name FROM pragma_table_info(?)")
        : QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema=current_schema() "
                         "AND table_name=?");
    // The table name is lowered before lookup and the results are lowered, so declared mixed-case
    // names compare equal to the stored names.
    for (const QSqlRecord& r : m_db.rows(sql, {table.toLower()})) out << r.value(0).toString().toLower();
    return out;
}

int SchemaManager::storedVersion()
{
    // Without Sys_DbInfo the version is 0, which createOrUpgrade treats as a new account set.
    if (existingColumns(QStringLiteral("Sys_DbInfo")).isEmpty()) return 0;
    // Every upgrade inserts a row, so the highest recorded version is the current one.
    return m_db.scalar(QStringLiteral("SELECT MAX(FVersion) FROM Sys_DbInfo")).toInt();
}

QStringList SchemaManager::missing()
{
    QStringList out;
    for (const TableDef& t : Schema::instance().tables()) {
        const QStringList cols = existingColumns(t.name);
        // An absent table is reported once as a whole, not column by column.
        if (cols.isEmpty()) {
            out << t.name;
            continue;
        }
        for (const ColumnDef& c : t.columns)
            if (!cols.contains(c.name.toLower())) out << t.name + '.' + c.name;
    }
    return out;
}

void SchemaManager::createOrUpgrade()
{
    const Schema& schema = Schema::instance();
    Database::Transaction tx(m_db);
    // Read before any table is created, so 0 here still distinguishes a fresh database from an
    // upgrade later on.
    const int before = storedVersion();
    QStringList created;
    for (const TableDef& t : schema.tables()) {
        const QStringList cols = existingColumns(t.name);
        if (cols.isEmpty()) {
            m_db.exec(schema.createTableSql(t, m_db.dialect()));
            created << t.name;
        } else {
            for (const ColumnDef& c : t.columns)
                if (!cols.contains(c.name.toLower())) {
                    m_db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.name, schema.columnSql(c, m_db.dialect())));
                    // fillFrom sets the new column on every existing row right after it is added;
                    // created tables need no fill.
                    if (!c.fillFrom.isEmpty())
                        m_db.exec(QStringLiteral("UPDATE %1 SET %2 = %3").arg(t.name, c.name, c.fillFrom));
                }
        }
        // Indexes are issued for every table on every run, relying on IF NOT EXISTS.
        m_db.execScript(schema.createIndexSql(t));
    }
    Effects::installTriggers(m_db);
    // Kept values in tables new to this account set start from its bills.
    QList<Effect> fresh;
    // An effect is rebuilt from the bills when its target table was just created, or when its
    // target is S_ClientTotal and the set is upgraded from a version between 1 and 18; a fresh set
    // (before 0) skips the second case.
    for (const Effect& e : Effects::all())
        if (created.contains(e.target, Qt::CaseInsensitive)
            // Type B repair settlements are no longer owed (19): the member totals start again.
            || (before > 0 && before < 19 && e.target.compare(QStringLiteral("S_ClientTotal"), Qt::CaseInsensitive) == 0))
            fresh << e;
    if (!fresh.isEmpty()) Effects::rebuild(m_db, fresh);
    ChangeProbe::install(m_db);
    InitialRows::complete(m_db);
    // The version row is added only when it differs, so rerunning at the current version adds no
    // rows.
    if (storedVersion() != Schema::kVersion)
        m_db.exec(QStringLiteral("INSERT INTO Sys_DbInfo(FVersion,FUpgraded) VALUES(?,%1)").arg(m_db.dialect().nowExpr()),
                  {Schema::kVersion});
    tx.commit();
}
