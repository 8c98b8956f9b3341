#pragma once
#include "frameworks/list/ListTable.h"
#include "frameworks/list/ListWindowDef.h"
#include "frameworks/list/TfrmAllFormParent.h"

class DataGrid;
class PagedQuery;
class QMenu;

// A list window described by its ListWindowDef: the grid over the main query, add and
// edit through the edit dialog, delete, refresh, export, print menu, sort, column setup.
// Heirs add only what differs.
class TListWindow : public TfrmAllFormParent {
    Q_OBJECT
public:
    TListWindow(const ListWindowDef& def, QWidget* owner = nullptr);

    const ListWindowDef& def() const { return m_def; }
    ListTable& table() { return m_table; }
    DataGrid* DBGridEh1;
    QMenu* pm_printview;

    void act_AddExecute();
    void act_EditExecute();
    void act_DelExecute();
    void act_RefreshExecute();
    void act_ExportExecute();
    void act_PrintExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    // The load step: toolbar rights of the module, then the main query. Heirs may extend it.
    virtual void load();
    // Lists the rows of `sql` (a page at a time when the list is paged).
    void openQuery(const QString& sql, const QVariantList& params = {});

private:
    // Shows the dialog on the row; true when the user chose "保存新增".
    bool runDialog(int row, const QString& suffix);

    ListWindowDef m_def;
    ListTable m_table;
    PagedQuery* m_paging = nullptr;
    bool m_shown = false;
};
