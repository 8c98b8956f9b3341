/*
 * Sales return window: registered as "frmSellReturnMain", printed with the shared sales template
 * by default, and laid out by SalesLayout::sellReturn.
 */
#include "sales/TfrmSellReturnMain.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "sales/SalesLayout.h"
#include "sales/SalesTemplates.h"

QARVO_REGISTER_WINDOW(TfrmSellReturnMain, "frmSellReturnMain")

namespace {
const bool templateAdded =
    (DefaultTemplates::add(QStringLiteral("frmSellReturnMain"), QStringLiteral("批发退货单"), [] { return SalesTemplates::bill(); }), true);
}

TfrmSellReturnMain::TfrmSellReturnMain(QWidget* owner) : TfrmAllBillParent(SalesLayout::sellReturn(), owner) {}
