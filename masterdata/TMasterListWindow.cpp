/*
 * Swaps the list window's delete for act_DelExecute, which hands the grid's current source row to
 * MasterRules::remove under this list's DeleteRules.
 */
#include "masterdata/TMasterListWindow.h"

#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/ActionGuard.h"

#include <QAction>

TMasterListWindow::TMasterListWindow(const ListWindowDef& def, const DeleteRules& deleteRules, QWidget* owner)
    : TListWindow(def, owner), m_delete(deleteRules)
{
    // Every connection from act_Del to this window is dropped first, so a trigger runs only the
    // guarded act_DelExecute and no handler connected earlier.
    disconnect(act_Del, &QAction::triggered, this, nullptr);
    connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TMasterListWindow::act_DelExecute));
}

void TMasterListWindow::act_DelExecute()
{
    if (qryMain->isEmpty()) return;
    MasterRules::remove(m_delete, table(), DBGridEh1->currentSourceRow());
}
