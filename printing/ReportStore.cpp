/*
 * Reads and writes report templates in the Sys_ReportInfo table, one row per template keyed by FID
 * and grouped by window name in FFormName. Every function gets its connection through conn, and
 * both load overloads hand their rows to parse, which turns FReport into a ReportTemplate through
 * ReportTemplate::fromJson. A missing row and an unreadable document both end as an empty optional
 * with a reason written to error.
 */
#include "printing/ReportStore.h"

#include "core/DataModule.h"

namespace {
// A null db falls back to the data module's shared connection, so callers pass one only to work on
// another database.
Database& conn(Database* db) { return db ? *db : DM->AdoConn(); }

// Only the first row is parsed. With no rows the reason is set and nothing is returned, the same
// way fromJson reports a bad document.
std::optional<ReportTemplate> parse(const QList<QSqlRecord>& rows, QString* error)
{
    if (rows.isEmpty()) {
        if (error) *error = QStringLiteral("报表不存在!");
        return std::nullopt;
    }
    return ReportTemplate::fromJson(rows.first().value(0).toByteArray(), error);
}
} // namespace

QList<ReportStore::Entry> ReportStore::list(const QString& formName, Database* db)
{
    QList<Entry> out;
    const auto rows = conn(db).rows(
        QStringLiteral("Select FID,FDisplayName From Sys_ReportInfo Where FFormName=? Order By FID"), {formName});
    for (const QSqlRecord& r : rows) out << Entry{r.value(0).toInt(), r.value(1).toString()};
    return out;
}

std::optional<ReportTemplate> ReportStore::load(int id, QString* error, Database* db)
{
    return parse(conn(db).rows(QStringLiteral("Select FReport From Sys_ReportInfo Where FID=?"), {id}), error);
}

std::optional<ReportTemplate> ReportStore::load(const QString& formName, const QString& displayName, QString* error,
                                                Database* db)
{
    // Several templates may share one display name under a window; the Order By makes the one with
    // the lowest FID the one loaded.
    return parse(conn(db).rows(QStringLiteral("Select FReport From Sys_ReportInfo Where FFormName=? And FDisplayName=? "
                                              "Order By FID"),
                               {formName, displayName}),
                 error);
}

QByteArray ReportStore::document(int id, Database* db)
{
    return conn(db).scalar(QStringLiteral("Select FReport From Sys_ReportInfo Where FID=?"), {id}).toByteArray();
}

int ReportStore::add(const QString& formName, const QString& displayName, const ReportTemplate& tpl, Database* db)
{
    Database& d = conn(db);
    // The insert and the read-back of the new id run in one transaction, which is committed only
    // after the id has been read.
    Database::Transaction tx(d);
    d.exec(QStringLiteral("Insert Into Sys_ReportInfo(FFormName,FDisplayName,FReport,FRemark) Values(?,?,?,?)"),
           {formName, displayName, tpl.toJson(), QStringLiteral("")});
    // The id returned is the largest FID among rows with this window and name, read back right
    // after the insert.
    const int id = d.scalar(QStringLiteral("Select Max(FID) From Sys_ReportInfo Where FFormName=? And FDisplayName=?"),
                            {formName, displayName})
                       .toInt();
    tx.commit();
    return id;
}

void ReportStore::rename(int id, const QString& displayName, Database* db)
{
    conn(db).exec(QStringLiteral("Update Sys_ReportInfo Set FDisplayName=? Where FID=?"), {displayName, id});
}

void ReportStore::remove(int id, Database* db)
{
    conn(db).exec(QStringLiteral("Delete From Sys_ReportInfo Where FID=?"), {id});
}

void ReportStore::save(int id, const ReportTemplate& tpl, Database* db)
{
    conn(db).exec(QStringLiteral("Update Sys_ReportInfo Set FReport=? Where FID=?"), {tpl.toJson(), id});
}
