/*
 * Registers the warehouse-transfer bill window and its default print template showing both
 * warehouses. The constructor builds the generic bill window from StockLayout::move() and adds to
 * the goods display fields of its lines the names of the outgoing and incoming warehouses, both
 * looked up in qryStock.
 */
#include "stock/TfrmStockMoveMain.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "stock/StockLayout.h"
#include "stock/StockTemplates.h"

QARVO_REGISTER_WINDOW(TfrmStockMoveMain, "frmStockMoveMain")

namespace {
const bool templateAdded = (DefaultTemplates::add(QStringLiteral("frmStockMoveMain"), QStringLiteral("仓库调拨"),
                                                  [] { return StockTemplates::bill(QStringLiteral("调出仓库：[调出仓库]    调入仓库：[调入仓库]")); }),
                            true);
}

TfrmStockMoveMain::TfrmStockMoveMain(QWidget* owner) : TfrmAllBillParent(StockLayout::move(), owner)
{
    // The lines show both warehouses by name.
    QList<BillLineSet::DisplayField> display = BillLineSet::goodsDisplayFields();
    // Each entry names a shown field, the lookup, the line's key field and the lookup field whose
    // value is shown, so both IDs resolve through qryStock to FStockName.
    display << BillLineSet::DisplayField{"FOutStockName", "qryStock", "FOutStockID", "FStockName"}
            << BillLineSet::DisplayField{"FInStockName", "qryStock", "FInStockID", "FStockName"};
    session().lines().setDisplayFields(display);
}
