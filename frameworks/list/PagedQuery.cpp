#include "frameworks/list/PagedQuery.h"

#include "core/DataModule.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QTableView>

namespace {
bool isName(const QString& s)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(s).hasMatch();
}

// The query without a trailing ORDER BY of its own (the paged order replaces it).
QString unordered(const QString& sql)
{
    static const QRegularExpression order(QStringLiteral("\\s+order\\s+by\\s+[^()']*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';'))) s.chop(1);
    return s.remove(order);
}
} // namespace

PagedQuery::PagedQuery(RowSet& rows, DataGrid& grid, int pageRows, const QStringList& orderKey)
    : PagedSource(&rows), m_rows(rows), m_grid(grid), m_pageRows(pageRows), m_orderKey(orderKey)
{
    for (const QString& k : m_orderKey) Q_ASSERT(isName(k));
    // The next page when the last row comes into view.
    QScrollBar* bar = m_grid.view()->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (m_more && value >= bar->maximum()) ActionGuard::run([this] { fetchMore(); });
    });
}

QString PagedQuery::pageSql(int offset) const
{
    QStringList order;
    if (!m_sortField.isEmpty()) order << m_sortField + (m_descending ? QStringLiteral(" DESC") : QString());
    for (const QString& k : m_orderKey)
        if (k.compare(m_sortField, Qt::CaseInsensitive) != 0) order << k + (m_descending ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("SELECT * FROM (%1) pq ORDER BY %2 LIMIT %3 OFFSET %4")
        .arg(unordered(m_base), order.join(QLatin1Char(',')))
        .arg(m_pageRows)
        .arg(offset);
}

QString PagedQuery::footerSql(const QStringList& sums) const
{
    QStringList parts{QStringLiteral("COUNT(*)")};
    for (const QString& f : sums) parts << QStringLiteral("SUM(%1)").arg(f);
    return QStringLiteral("SELECT %1 FROM (%2) pq").arg(parts.join(QLatin1Char(',')), unordered(m_base));
}

void PagedQuery::open(const QString& sql, const Params& params)
{
    m_base = sql;
    m_params = params;
    readFirst();
}

void PagedQuery::reopen()
{
    if (m_base.isEmpty()) m_base = m_rows.sql(); // not opened yet: the rows' own query
    readFirst();
}

void PagedQuery::readFirst()
{
    m_rows.setSql(pageSql(0), m_params);
    m_rows.open();
    m_read = m_rows.rowCount();
    m_more = m_read == m_pageRows;
    changed();
}

bool PagedQuery::fetchMore()
{
    if (!m_more || m_fetching) return false;
    m_fetching = true;
    const auto done = qScopeGuard([this] { m_fetching = false; });
    RowSet next;
    next.setDatabase(&DM->AdoConn());
    next.setSql(pageSql(m_read), m_params);
    next.open();
    const int got = next.rowCount();
    m_read += got;
    m_more = got == m_pageRows;
    if (got == 0) return false;
    // The rows so far and the next page; rows added here meanwhile are not listed twice.
    const int keyCol = m_rows.fieldIndex(m_rows.keyField());
    QList<QVariantList> rows;
    QSet<QString> keys;
    rows.reserve(m_rows.rowCount() + got);
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < m_rows.fieldCount(); ++c) row << m_rows.value(r, c);
        if (keyCol >= 0) keys.insert(row.at(keyCol).toString());
        rows << std::move(row);
    }
    for (int r = 0; r < got; ++r) {
        QVariantList row;
        for (int c = 0; c < next.fieldCount(); ++c) row << next.value(r, c);
        if (keyCol >= 0 && keys.contains(row.value(keyCol).toString())) continue;
        rows << std::move(row);
    }
    // Cursor and scroll position stay where they were.
    const int current = m_grid.currentSourceRow();
    const int scrolled = m_grid.view()->verticalScrollBar()->value();
    m_rows.setRows(m_rows.fieldNames(), std::move(rows)); // the query is the same: its footers hold
    if (current >= 0) m_grid.setCurrentSourceRow(current);
    m_grid.view()->verticalScrollBar()->setValue(scrolled);
    return true;
}

void PagedQuery::fetchAll()
{
    while (fetchMore()) {
    }
}

bool PagedQuery::sort(const QString& field, SortMarker order)
{
    const bool descending = order == SortMarker::Descending;
    if (!field.isEmpty() && (!isName(field) || m_rows.fieldIndex(field) < 0)) return false;
    m_sortField = field;
    m_descending = !field.isEmpty() && descending;
    if (m_base.isEmpty()) return true;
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

void PagedQuery::changed()
{
    m_footersRead = false;
    m_footers.clear();
    m_sums.clear();
    // The grid works its footers out again on any change of the rows.
    if (m_rows.rowCount() > 0) emit m_rows.dataChanged(m_rows.index(0, 0), m_rows.index(0, 0));
}

QVariant PagedQuery::footer(const GridColumn& column)
{
    const QString& field = column.field;
    const bool count = column.footerKind == FooterKind::Count;
    if (m_base.isEmpty()) return count ? QVariant(0) : QVariant();
    if (!m_footersRead) {
        m_footersRead = true;
        m_sums.clear();
        for (const GridColumn& c : m_grid.gridModel()->columns())
            if (c.footerKind == FooterKind::Sum && isName(c.field) && m_rows.fieldIndex(c.field) >= 0 && !m_sums.contains(c.field))
                m_sums << c.field;
        m_footers.clear();
        // Asked while the footer paints: a failing read leaves the footers empty.
        try {
            QSqlQuery q = DM->AdoConn().exec(footerSql(m_sums), m_params);
            if (q.next())
                for (int i = 0; i <= m_sums.size(); ++i) m_footers << q.value(i);
        } catch (const DbError&) {
            return {};
        }
    }
    if (count) return m_footers.value(0, 0).toLongLong();
    const int i = m_sums.indexOf(field);
    if (i < 0) return {};
    const QVariant v = m_footers.value(i + 1);
    return v.isNull() ? QVariant(0.0) : QVariant(v.toDouble());
}
