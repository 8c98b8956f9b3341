#pragma once
#include "frameworks/grid/GridColumn.h"
#include "frameworks/list/TfrmAllFormParent.h"

#include <QSize>
#include <QStringList>
#include <functional>

class DataGrid;
class LongWork;
class LongWorkBar;
class PagedQuery;
class QHBoxLayout;
class QMenu;
class QSplitter;

// A read-only query window: filters above (Panel1), an optional side panel on the left, one
// grid of rows (sort by title, footer, row colours, column settings under the window key),
// optionally a panel under it (the lines of the current row),
// and the toolbar's "刷新" (runs the last query again), "输出", "打印", "关闭". Heirs put
// their filters into Panel1 and fill qryMain in runQuery(); the statistics windows are
// built on it the same way.
struct QueryWindowDef {
    QString windowKey; // "frmStock"
    QString caption;   // "现有库存"
    QString moduleCode; // toolbar rights
    QSize size{900, 560};
    QList<GridColumn> columns;
    QStringList actions{"act_Refresh", "act_Export", "act_Print"};
    // Long results: rows read per page (0 = all at once), ordered by `orderKey` (unique
    // together); a title click sorts in the database, footers are one aggregate.
    int pageRows = 0;
    QStringList orderKey;
    // Values the printout's title names (e.g. 开始日期/结束日期 of the window's period).
    std::function<QList<QPair<QString, QString>>(QWidget* window)> printTitle;
};

class TQueryWindow : public TfrmAllFormParent {
    Q_OBJECT
public:
    explicit TQueryWindow(const QueryWindowDef& def, QWidget* owner = nullptr);

    const QueryWindowDef& def() const { return m_def; }
    QWidget* Panel1;        // the filters
    QHBoxLayout* filters;   // Panel1's layout
    DataGrid* DBGridEh1;
    QMenu* pm_printview;

    // The window's long work (its reads off the window's thread) and its strip under the grid.
    LongWork* longWork() const { return m_work; }
    LongWorkBar* longWorkBar() const { return m_workBar; }

    void act_RefreshExecute();
    void act_ExportExecute();
    virtual void act_PrintExecute();

protected:
    // Puts a panel left of the grid (the category tree).
    void setSidePanel(QWidget* side);
    // Puts a panel under the grid with a splitter between; the grid moves onto a page
    // captioned `gridPage` when one is given.
    void setLowerPanel(QWidget* lower, const QString& gridPage = {});
    // The splitter holding the grid (and the side panel).
    QSplitter* splitter() const { return m_split; }
    // Fills qryMain; called on show (when queryOnShow) and by "刷新".
    virtual void runQuery() = 0;
    // Reads the rows not read yet off the window's thread (export and print list every row),
    // then runs `next`; at once when every row is read.
    void readAllThen(const std::function<void()>& next);
    // Lists the rows of `sql` (a page at a time when the window is paged).
    void openQuery(const QString& sql, const QVariantList& params = {});
    bool queryOnShow = true;
    void showEvent(QShowEvent* e) override;

private:
    void popupPrintMenu();
    QueryWindowDef m_def;
    QSplitter* m_split;
    QSplitter* m_lowerSplit = nullptr;
    PagedQuery* m_paging = nullptr;
    LongWork* m_work;
    LongWorkBar* m_workBar;
    bool m_shown = false;
};
