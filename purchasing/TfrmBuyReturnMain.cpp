#include "purchasing/TfrmBuyReturnMain.h"

#include "core/Prompt.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "purchasing/PurchaseLayout.h"
#include "purchasing/PurchaseTemplates.h"
#include "purchasing/TfrmSelBuy.h"

#include <QLineEdit>

QARVO_REGISTER_WINDOW(TfrmBuyReturnMain, "frmBuyReturnMain")

namespace {
const bool templateAdded = (DefaultTemplates::add(QStringLiteral("frmBuyReturnMain"), QStringLiteral("采购退货单"),
                                                  [] { return PurchaseTemplates::bill(QStringLiteral("退货日期：")); }),
                            true);
}

TfrmBuyReturnMain::TfrmBuyReturnMain(QWidget* owner) : TfrmAllBillParent(PurchaseLayout::buyReturn(), owner) {}

void TfrmBuyReturnMain::act_QuoteExecute()
{
    const QString provider = session().header(QStringLiteral("FProviderID")).toString();
    if (provider.trimmed().isEmpty()) {
        Prompt::info(QStringLiteral("请先选择供应商!"));
        return;
    }
    cxBillCode->setFocus();
    TfrmSelBuy dlg(this);
    dlg.setProviderID(provider);
    dlg.setTarget(&session());
    ModalWindow::run(&dlg);
    DBGridEh1->setCurrentSourceRow(session().lines().lineCount() - 1);
}
