/*
 * Builds SQL conditions with bound values that callers append to a where clause, joining several
 * with +=.
 */
#include "core/SearchFilter.h"

SearchFilter SearchFilter::like(const Dialect& dialect, const QStringList& columns, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || columns.isEmpty()) return {};
    QStringList parts;
    SearchFilter f;
    for (const QString& c : columns) {
        // Text " ab " over code and name gives one "code <op> ?" per column, joined by Or, with
        // "%ab%" bound for each; the operator comes from the dialect.
        parts << QStringLiteral("%1 %2 ?").arg(c, dialect.likeOperator());
        f.params << QStringLiteral("%") + t + QStringLiteral("%");
    }
    f.sql = QStringLiteral(" And (") + parts.join(QStringLiteral(" Or ")) + QStringLiteral(")");
    return f;
}

SearchFilter& SearchFilter::operator+=(const SearchFilter& other)
{
    sql += other.sql;
    params += other.params;
    return *this;
}

SearchFilter SearchFilter::equals(const QString& column, const QVariant& value)
{
    return {QStringLiteral(" And %1=?").arg(column), {value}};
}
