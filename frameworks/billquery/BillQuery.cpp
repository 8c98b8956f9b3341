/*
 * Builds a bill query's SQL text and bound values without any window. selection appends a bound
 * LIKE per filter and a half-open day range to def.headerSql, and header adds the order. linesSql
 * and openKind choose a line statement and the kind OpenBill is given.
 */
#include "frameworks/billquery/BillQuery.h"

QString BillQuery::periodError(const QDate& from, const QDate& to)
{
    return from.isValid() && to.isValid() ? QString() : QStringLiteral("日期段不能为空!");
}

SearchFilter BillQuery::header(const BillQueryDef& def, const Dialect& dialect, const QStringList& texts,
                               const QDate& from, const QDate& to)
{
    SearchFilter f = selection(def, dialect, texts, from, to);
    f.sql += def.orderBy;
    return f;
}

SearchFilter BillQuery::selection(const BillQueryDef& def, const Dialect& dialect, const QStringList& texts,
                                  const QDate& from, const QDate& to)
{
    SearchFilter f{def.headerSql, {}};
    for (int i = 0; i < def.filters.size(); ++i) f += SearchFilter::like(dialect, {def.filters.at(i).column}, texts.value(i));
    // Days are text: the day after the period's end closes a half-open range.
    f.sql += QStringLiteral(" and %1>=? and %1<?").arg(def.dateColumn);
    // A period ending on a month's 31st binds the next month's 1st as the exclusive end.
    f.params << from.toString(Qt::ISODate) << to.addDays(1).toString(Qt::ISODate);
    return f;
}

QString BillQuery::linesSql(const BillQueryLines& lines, const QString& kind)
{
    // The first statement whose kind is empty or equal wins, so an empty-kind entry placed first
    // hides every entry after it.
    for (const auto& s : lines.statements)
        if (s.first.isEmpty() || s.first == kind) return s.second;
    return {};
}

QString BillQuery::openKind(const BillQueryDef& def, const QString& rowKind)
{
    return def.openKind.isEmpty() ? rowKind : def.openKind;
}
