/*
 * Sales window: registered as "frmSellMain", with the sales template as default print layout, and
 * a PriceSummary placed directly under the line grid.
 */
#include "sales/TfrmSellMain.h"

#include "frameworks/PriceSummary.h"
#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "sales/SalesLayout.h"
#include "sales/SalesTemplates.h"

#include <QBoxLayout>

QARVO_REGISTER_WINDOW(TfrmSellMain, "frmSellMain")

namespace {
const bool templateAdded =
    (DefaultTemplates::add(QStringLiteral("frmSellMain"), QStringLiteral("销售单"), [] { return SalesTemplates::bill(); }), true);
}

TfrmSellMain::TfrmSellMain(QWidget* owner) : TfrmAllBillParent(SalesLayout::sell(), owner)
{
    // The summary's total sums FAllMoney over all lines; it is placed in the layout only when the
    // grid's parent uses a box layout.
    lblPriceSummary =
        new PriceSummary(session(), 0, [this] { return session().lines().sum(QStringLiteral("FAllMoney")); }, DBGridEh1->parentWidget());
    if (auto* box = qobject_cast<QBoxLayout*>(DBGridEh1->parentWidget()->layout()))
        box->insertWidget(box->indexOf(DBGridEh1) + 1, lblPriceSummary);
}
