/*
 * Copies an SQLite account set into an empty PostgreSQL database inside one transaction. The
 * schema is created first, and derived-value triggers stay off while copyTable() moves each
 * table's rows in multi-row inserts. After that the full triggers and change probes are installed,
 * row counts are compared and AccountSet::check runs. The transaction commits only when no
 * problems are found.
 */
#include "database/AccountSetCopy.h"

#include "database/AccountSet.h"
#include "database/ChangeProbe.h"
#include "database/Effects.h"
#include "database/Schema.h"
#include "database/SchemaManager.h"

#include <QSqlRecord>

namespace AccountSetCopy {

namespace {

QVariant converted(const QVariant& v, ColType type)
{
    // Each value is converted to the column's declared type. A null stays null.
    if (v.isNull()) return v;
    switch (type) {
    case ColType::Int:
    case ColType::Flag:
    case ColType::Identity: return v.toLongLong();
    case ColType::Real: return v.toDouble();
    case ColType::Blob: return v.toByteArray();
    default: return v.toString();
    }
}

// Rows go over in statements of many rows each: far fewer round trips than one per row.
qint64 copyTable(Database& from, Database& to, const TableDef& t)
{
    QStringList names;
    for (const ColumnDef& c : t.columns) names << c.name;
    const int perRow = int(t.columns.size());
    // Keeps each statement at about 20000 bound values. For example, a 25-column table sends 800
    // rows per INSERT, and a table with more than 20000 columns still sends one row at a time.
    const int rowsPerStatement = qMax(1, 20000 / perRow);
    const QString row = QLatin1Char('(') + QStringList(perRow, QStringLiteral("?")).join(',') + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1(%2) VALUES ").arg(t.name, names.join(','));
    // Deletes any rows already in the target table before the copy.
    to.exec(QStringLiteral("DELETE FROM %1").arg(t.name));
    QSqlQuery q = from.exec(QStringLiteral("SELECT %1 FROM %2").arg(names.join(','), t.name));
    Params params;
    int pending = 0;
    qint64 total = 0;
    auto flush = [&] {
        if (!pending) return;
        QStringList rows(pending, row);
        to.exec(head + rows.join(','), params);
        params.clear();
        pending = 0;
    };
    while (q.next()) {
        for (int i = 0; i < perRow; ++i) params << converted(q.value(i), t.columns.at(i).type);
        ++total;
        // A full batch is sent as soon as it fills. The last partial batch is sent by the flush
        // after the loop.
        if (++pending == rowsPerStatement) flush();
    }
    flush();
    // Identity counters go on after the copied keys.
    for (const ColumnDef& c : t.columns)
        if (c.type == ColType::Identity)
            to.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1','%2'), COALESCE((SELECT MAX(%2) FROM %1),0)+1, false)")
                        .arg(t.name.toLower(), c.name.toLower()));
    return total;
}

qint64 rowCount(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

} // namespace

QStringList copy(Database& from, Database& to, const std::function<void(const QString&, qint64)>& progress)
{
    // Only the SQLite-to-server direction is accepted.
    if (!from.dialect().isSQLite() || to.dialect().isSQLite())
        return {QStringLiteral("只能把单机帐套（SQLite）复制到数据库服务器（PostgreSQL）。")};
    const int version = SchemaManager(from).storedVersion();
    if (version <= 0) return {QStringLiteral("源文件里没有帐套。")};
    if (version != Schema::kVersion)
        return {QStringLiteral("源帐套的数据库版本是 %1，本程序为 %2：请先用 QarvoSetup upgrade 升级它，再复制。").arg(version).arg(Schema::kVersion)};
    // Any table in the target's current schema counts as not empty, and the copy stops before
    // writing anything.
    if (to.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema=current_schema()")).toInt() > 0)
        return {QStringLiteral("目标数据库不是空的：请新建一个空数据库再复制，已有的数据不会被覆盖。")};
    try {
        Database::Transaction tx(to);
        SchemaManager(to).createOrUpgrade();
        // Rows arrive with their kept values: the derived-value triggers are off meanwhile,
        // and the change counters (which the remaining triggers raise) are copied last.
        Effects::installTriggers(to, {});
        QList<TableDef> tables = Schema::instance().tables();
        // Sys_TableVersion is moved to the end, and the other tables keep their order.
        std::stable_partition(tables.begin(), tables.end(), [](const TableDef& t) { return t.name != QLatin1String("Sys_TableVersion"); });
        for (const TableDef& t : tables) {
            const qint64 n = copyTable(from, to, t);
            if (progress) progress(t.name, n);
        }
        // The full trigger set goes in only after all rows are in place.
        Effects::installTriggers(to);
        ChangeProbe::install(to);
        QStringList problems;
        for (const TableDef& t : tables)
            if (rowCount(from, t.name) != rowCount(to, t.name))
                problems << QStringLiteral("数据表 %1 的行数不一致").arg(t.name);
        // The deeper check runs only when every row count matched.
        if (problems.isEmpty()) problems = AccountSet::check(to);
        // Returns before tx.commit(), so the copied rows are never committed.
        if (!problems.isEmpty()) return problems;
        tx.commit();
    } catch (const DbError& e) {
        return {QStringLiteral("复制失败，目标数据库没有改动：%1").arg(e.message())};
    }
    return {};
}

} // namespace AccountSetCopy
