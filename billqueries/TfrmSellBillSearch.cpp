#include "billqueries/TfrmSellBillSearch.h"

#include "billqueries/BillQueries.h"
#include "billqueries/SellBillDelete.h"
#include "billqueries/TfrmPosSaleView.h"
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

// A front-counter sale opens in the bill window that serves "会员销售" when there is one,
// otherwise in the read-only view.
void TfrmSellBillSearch::openBill(const QString& kind, const QString& billID)
{
    if (kind != QStringLiteral("会员销售") || OpenBillKinds::find(kind)) {
        TBillQueryWindow::openBill(kind, billID);
        return;
    }
    if (DM->CheckEnterRight(QStringLiteral("Sell001"), true)) return;
    TfrmPosSaleView view(billID, BillQuery::linesSql(queryDef().lines.at(0), kind), this);
    view.exec();
}

void TfrmSellBillSearch::act_DelExecute()
{
    const int row = DBGridEh1->currentSourceRow();
    if (qryMain->isEmpty() || row < 0) return;
    const SellBillDelete::Outcome done = SellBillDelete::run(qryMain->value(row, QStringLiteral("FBillType")).toString(),
                                                             qryMain->value(row, QStringLiteral("FBillID")).toString());
    if (done == SellBillDelete::Outcome::Deleted || done == SellBillDelete::Outcome::Failed) btnQueryClick();
}
