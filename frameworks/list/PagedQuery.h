#pragma once
#include "database/Database.h"
#include "frameworks/grid/PagedSource.h"

#include <QStringList>

class DataGrid;
class RowSet;

// Reads a window's query into its RowSet a page at a time: the first page on open, the next
// when the grid's last row scrolls into view, every remaining one when asked (export, print,
// select all). A title click orders the query in the database and reads its first page
// again; the Count and Sum footers come from one aggregate over the whole query. The order
// ends with `orderKey` (unique together) so that pages neither overlap nor leave gaps. It lives
// as a child of the rows, where the grid finds it.
class PagedQuery : public PagedSource {
public:
    PagedQuery(RowSet& rows, DataGrid& grid, int pageRows, const QStringList& orderKey);

    // Runs `sql` (its own trailing ORDER BY gives way to the paged order) and reads the first page.
    void open(const QString& sql, const Params& params = {});
    // The same query again from its first page (refresh).
    void reopen();
    // The next page; false when nothing more was read.
    bool fetchMore();
    void fetchAll() override;
    bool more() const { return m_more; }
    // Rows were added, edited or deleted in the window: footers are read again.
    void changed();
    // A row read from the query was deleted: the following pages start one earlier.
    void removedRead() { if (m_read > 0) --m_read; }

    // The statements, for tests: one page and the footers' aggregate.
    QString pageSql(int offset) const;
    QString footerSql(const QStringList& sums) const;

    bool sort(const QString& field, SortMarker order) override;
    QVariant footer(const GridColumn& column) override;

private:
    void readFirst();

    RowSet& m_rows;
    DataGrid& m_grid;
    int m_pageRows;
    QStringList m_orderKey;
    QString m_base;
    Params m_params;
    QString m_sortField;
    bool m_descending = false;
    bool m_more = false, m_fetching = false;
    int m_read = 0;           // rows read from the query so far
    bool m_footersRead = false;
    QVariantList m_footers;   // COUNT(*) then the sums, in m_sums' order
    QStringList m_sums;
};
