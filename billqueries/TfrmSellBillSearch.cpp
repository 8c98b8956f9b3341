/*
 * Sales bill query window built on the generic bill query with the sell query definition. Its one
 * action of its own is delete, which passes the selected row's bill type and ID to SellBillDelete
 * and refreshes the list afterwards.
 */
#include "billqueries/TfrmSellBillSearch.h"

#include "billqueries/BillQueries.h"
#include "billqueries/SellBillDelete.h"
#include "core/DataModule.h"
#include "frameworks/BillOpener.h"
#include "frameworks/billquery/BillQuery.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"

#include <QAction>

QARVO_REGISTER_WINDOW(TfrmSellBillSearch, "frmSellBillSearch")

TfrmSellBillSearch::TfrmSellBillSearch(QWidget* owner) : TBillQueryWindow(BillQueries::sell(), owner)
{
    connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TfrmSellBillSearch::act_DelExecute));
}

void TfrmSellBillSearch::act_DelExecute()
{
    const int row = DBGridEh1->currentSourceRow();
    // Nothing is deleted when the result is empty or no row is selected.
    if (qryMain->isEmpty() || row < 0) return;
    const SellBillDelete::Outcome done = SellBillDelete::run(qryMain->value(row, QStringLiteral("FBillType")).toString(),
                                                             qryMain->value(row, QStringLiteral("FBillID")).toString());
    // The list is requeried after an attempted delete, failed or not, so the grid matches the
    // database; any other outcome leaves the list as it is.
    if (done == SellBillDelete::Outcome::Deleted || done == SellBillDelete::Outcome::Failed) btnQueryClick();
}
