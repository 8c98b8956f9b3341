/*
 * Makes a window's RowSet read its query a page at a time in one fixed order that the database
 * applies. open and reopen record the base query and call readFirst. readFirst wraps that query as
 * a derived table, with its own trailing ORDER BY removed, then sets the ORDER BY built by orderBy
 * and the page size, and opens the rows. sort checks a title-click field against the result's
 * columns, records it, and reads the first page again. The grid's cursor stays on the same key
 * when that row is on the new first page.
 */
#include "frameworks/list/PagedQuery.h"

#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"

#include <QRegularExpression>

namespace {
// Accepts only a bare identifier (a letter or underscore, then letters, digits or underscores), so
// only plain column names are spliced into the ORDER BY text.
bool isName(const QString& s)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(s).hasMatch();
}

// The query without a trailing ORDER BY of its own (the paged order replaces it).
QString unordered(const QString& sql)
{
    // The pattern only matches an ORDER BY at the very end with no parenthesis or quote after it,
    // so one inside a subquery or a string is kept. For example, "select * from T order by FCode;"
    // becomes "select * from T".
    static const QRegularExpression order(QStringLiteral("\\s+order\\s+by\\s+[^()']*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Trailing semicolons are chopped first, because the pattern is anchored at the end and the
    // result is wrapped inside parentheses.
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';'))) s.chop(1);
    return s.remove(order);
}
} // namespace

PagedQuery::PagedQuery(RowSet& rows, DataGrid& grid, int pageRows, const QStringList& orderKey)
    : PagedSource(&rows), m_rows(rows), m_grid(grid), m_pageRows(pageRows), m_orderKey(orderKey)
{
    // This check runs only in debug builds (Q_ASSERT). The keys together should be unique, or
    // pages can overlap or skip rows.
    for (const QString& k : m_orderKey) Q_ASSERT(isName(k));
}

QString PagedQuery::orderBy() const
{
    QStringList order;
    // The clicked field leads, and each order key follows unless it is that field (compared
    // case-insensitively). Every part takes DESC when the sort is descending. For example, FName
    // descending with keys FCode, FUnitID gives "ORDER BY FName DESC,FCode DESC,FUnitID DESC".
    if (!m_sortField.isEmpty()) order << m_sortField + (m_descending ? QStringLiteral(" DESC") : QString());
    for (const QString& k : m_orderKey)
        if (k.compare(m_sortField, Qt::CaseInsensitive) != 0) order << k + (m_descending ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("ORDER BY ") + order.join(QLatin1Char(','));
}

void PagedQuery::open(const QString& sql, const Params& params)
{
    m_base = sql;
    m_params = params;
    readFirst();
}

void PagedQuery::reopen()
{
    // The parameters stay as last stored, which is empty if open was never called.
    if (m_base.isEmpty()) m_base = m_rows.sql(); // not opened yet: the rows' own query
    readFirst();
}

void PagedQuery::readFirst()
{
    // The query as a whole, so that the order names its result's columns.
    m_rows.setSql(QStringLiteral("SELECT * FROM (%1) pq").arg(unordered(m_base)), m_params);
    // Order and fetch size are set before open(), so the first page is already read in the paged
    // order.
    m_rows.setOrderBy(orderBy());
    m_rows.setFetchSize(m_pageRows);
    m_rows.open();
}

bool PagedQuery::sort(const QString& field, SortMarker order)
{
    const bool descending = order == SortMarker::Descending;
    // A non-identifier field, or a field the result lacks, refuses the sort and leaves the order
    // unchanged. An empty field clears the sort back to the order keys alone.
    if (!field.isEmpty() && (!isName(field) || m_rows.fieldIndex(field) < 0)) return false;
    m_sortField = field;
    m_descending = !field.isEmpty() && descending;
    // Before the query is first opened, only the order is recorded; the next open uses it.
    if (m_base.isEmpty()) return true;
    // The current row's key is taken before readFirst replaces the rows, so the cursor is found
    // again by key, not by position.
    const int current = m_grid.currentSourceRow();
    const QVariant key = current >= 0 ? m_rows.value(current, m_rows.keyField()) : QVariant();
    readFirst();
    // The cursor stays on its row when that row is on the first page.
    if (key.isValid() && !key.isNull()) {
        const int col = m_rows.fieldIndex(m_rows.keyField());
        for (int r = 0; col >= 0 && r < m_rows.rowCount(); ++r)
            if (m_rows.value(r, col) == key) {
                m_grid.setCurrentSourceRow(r);
                break;
            }
    }
    return true;
}
