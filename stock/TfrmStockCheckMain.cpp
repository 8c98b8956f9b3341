/*
 * Registers the stocktaking window and its default print template. The window stays in the
 * selection callers from construction to destruction. The picker opens TfrmSelStockGoods with this
 * window's caller key and the header warehouse. Through the TakesStockRows methods, the window
 * hands out its lines only while editing and recomputes the line money once rows are taken.
 */
#include "stock/TfrmStockCheckMain.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "stock/StockLayout.h"
#include "stock/StockTemplates.h"
#include "frameworks/ModalWindow.h"
#include "masterdata/selection/TfrmSelStockGoods.h"

QARVO_REGISTER_WINDOW(TfrmStockCheckMain, "frmStockCheckMain")

namespace {
// The print template is registered during static initialisation. The comma expression makes the
// constant true.
const bool templateAdded = (DefaultTemplates::add(QStringLiteral("frmStockCheckMain"), QStringLiteral("仓库盘点"),
                                                  [] { return StockTemplates::bill(QStringLiteral("盘点仓库：[盘点仓库]")); }),
                            true);
}

TfrmStockCheckMain::TfrmStockCheckMain(QWidget* owner) : TfrmAllBillParent(StockLayout::check(), owner)
{
    SelectionCallers::add(this);
    // F7 and the name button: the stock rows of the counted warehouse.
    DBGridEh1->picker = [this](LineGrid&) {
        ModalWindow::open(QStringLiteral("TfrmSelStockGoods"), this, [this](QWidget* w) {
            if (auto* s = qobject_cast<TfrmSelStockGoods*>(w)) {
                s->setCallerKey(callerKey());
                // The warehouse is read from the header when the picker opens.
                s->setStockID(session().header("FStockID").toString());
            }
        });
    };
}

TfrmStockCheckMain::~TfrmStockCheckMain() { SelectionCallers::remove(this); }

// Outside the edit state this returns null, so no rows can be written into a browsed bill.
BillLineSet* TfrmStockCheckMain::stockCheckLines() { return session().isEditing() ? &session().lines() : nullptr; }

QVariant TfrmStockCheckMain::stockCheckHeader(const QString& field) const
{
    // session() is not const, hence the const_cast.
    return const_cast<TfrmStockCheckMain*>(this)->session().header(field);
}

void TfrmStockCheckMain::linesTaken()
{
    BillLineSet& lines = session().lines();
    for (int r = 0; r < lines.lineCount(); ++r)
        if (!lines.isBlank(r)) session().calcLineMoney(0, r);
    // The cursor moves to the last row, where taken rows end.
    DBGridEh1->setCurrentSourceRow(lines.lineCount() - 1);
    showHeader();
}
