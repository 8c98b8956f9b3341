/*
 * Turns a procedure's search conditions and period into SQL fragments with ? placeholders, pushing
 * each value onto the shared Params in placeholder order, and runs a finished query into field
 * names and rows.
 */
#include "database/statistics/StatisticsQuery.h"

#include <QSqlRecord>
#include <cmath>

StatCondition StatCondition::contains(const QString& alias, const QString& column, const QString& text)
{
    // Backslashes are doubled and the text is wrapped in %, so it matches anywhere in the column.
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return {alias, column, QLatin1Char('%') + t + QLatin1Char('%'), Match::Like};
}

StatCondition StatCondition::equals(const QString& alias, const QString& column, const QString& value)
{
    return {alias, column, value, Match::Equals};
}

bool StatAliases::allows(const QString& alias, const QString& column) const
{
    // The first entry with the alias decides; an alias not listed allows nothing.
    for (const auto& a : m_aliases)
        if (a.first == alias) return a.second.contains(column);
    return false;
}

QString StatAliases::where(const Dialect& dialect, const QList<StatCondition>& search, Params& params) const
{
    QString sql;
    for (const StatCondition& c : search) {
        // A condition on a column the procedure has not listed throws, so only listed names reach
        // the SQL.
        if (!allows(c.alias, c.column))
            throw DbError(QStringLiteral("统计条件 %1 不在本统计的条件之列").arg(c.name()));
        if (c.match == StatCondition::Match::Equals)
            sql += QStringLiteral(" AND %1 = ?").arg(c.name());
        else
            sql += QStringLiteral(" AND ") + dialect.likeInsensitive(c.name());
        params << c.value;
    }
    return sql;
}

QString Stat::day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString Stat::period(const QString& column, const StatQuery& q, Params& params)
{
    // The upper bound is the day after q.to, exclusive, so rows stamped at any time on the last
    // day are counted.
    params << day(q.from) << day(q.to.addDays(1));
    return QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(column);
}

double Stat::ratio(double a, double b) { return std::fabs(b) < 1e-9 ? 0.0 : a / b; }

ProcedureRows Stat::run(Database& db, const QString& sql, const Params& params)
{
    ProcedureRows out;
    QSqlQuery q = db.exec(sql, params);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) out.fields << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) row << q.value(i);
        out.rows << row;
    }
    return out;
}
