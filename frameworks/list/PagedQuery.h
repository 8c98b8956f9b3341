#pragma once
#include "database/Database.h"
#include "frameworks/grid/PagedSource.h"

#include <QStringList>

class DataGrid;
class RowSet;

// A window's query read into its RowSet a page at a time through the rows' own paging (the
// first page on open, the next as the grid scrolls, every remaining one for export and print,
// the footers over every row by one aggregate). What it adds: the order. The pages are read
// in the query's order ended by `orderKey` (unique together), so that they neither overlap
// nor leave gaps, and a title click orders the query in the database and reads its first
// page again. It lives as a child of the rows, where the grid finds it.
class PagedQuery : public PagedSource {
public:
    PagedQuery(RowSet& rows, DataGrid& grid, int pageRows, const QStringList& orderKey);

    // Runs `sql` (its own trailing ORDER BY gives way to the paged order) and reads the first page.
    void open(const QString& sql, const Params& params = {});
    // The same query again from its first page (refresh).
    void reopen();
    bool sort(const QString& field, SortMarker order) override;

private:
    // The ORDER BY the pages are read in.
    QString orderBy() const;
    void readFirst();

    RowSet& m_rows;
    DataGrid& m_grid;
    int m_pageRows;
    QStringList m_orderKey;
    QString m_base;
    Params m_params;
    QString m_sortField;
    bool m_descending = false;
};
