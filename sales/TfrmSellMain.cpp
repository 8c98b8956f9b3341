#include "sales/TfrmSellMain.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "sales/SalesLayout.h"
#include "sales/SalesTemplates.h"

QARVO_REGISTER_WINDOW(TfrmSellMain, "frmSellMain")

namespace {
const bool templateAdded =
    (DefaultTemplates::add(QStringLiteral("frmSellMain"), QStringLiteral("销售单"), [] { return SalesTemplates::bill(); }), true);
}

TfrmSellMain::TfrmSellMain(QWidget* owner) : TfrmAllBillParent(SalesLayout::sell(), owner) {}
