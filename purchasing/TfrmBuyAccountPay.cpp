/*
 * Registers the supplier payment window under its key and adds its default print template with a
 * supplier label. It builds the window from the shared settlement layout and the payment texts.
 * The provider lookup is the only header field added here, and it is disabled once the payment has
 * lines.
 */
#include "purchasing/TfrmBuyAccountPay.h"

#include "frameworks/WindowRegistry.h"
#include "frameworks/settlement/SettlementLayout.h"
#include "frameworks/settlement/SettlementTemplates.h"
#include "printing/DefaultTemplates.h"
#include "purchasing/PaymentKinds.h"

QARVO_REGISTER_WINDOW(TfrmBuyAccountPay, "frmBuyAccountPay")

namespace {
// Runs during static initialisation. The comma operator turns the add call into a bool so it can
// initialise a namespace-scope constant.
const bool templateAdded = (DefaultTemplates::add(QStringLiteral("frmBuyAccountPay"), QStringLiteral("付款单"),
                                                  [] { return SettlementTemplates::bill(QStringLiteral("供应商")); }),
                            true);

BillWindowDef payDef()
{
    BillHeaderField provider = BillHeaderField::lookup("cxProviderName", "供 货 商：", "FProviderID", "qryProvider",
                                                       "FProviderID", "FProviderName", "供货商资料", "TfrmSelProvider");
    // The provider is tied to the bills already in the payment.
    provider.enabledWhen = [](const BillSession& b) { return !Settlement::hasLines(b); };
    return SettlementLayout::make(PaymentKinds::texts(), {provider});
}
} // namespace

TfrmBuyAccountPay::TfrmBuyAccountPay(QWidget* owner) : TfrmAccountPay(payDef(), PaymentKinds::texts(), owner) {}
