/*
 * Receipt window: registered as "frmSellAccountPay", with a default print template. Its layout
 * comes from SettlementLayout, given the receipt texts and the two member fields, both tied to
 * Settlement::hasLines. TfrmAccountPay is then built from that definition and the same texts.
 */
#include "sales/TfrmSellAccountPay.h"

#include "frameworks/WindowRegistry.h"
#include "frameworks/settlement/SettlementLayout.h"
#include "frameworks/settlement/SettlementTemplates.h"
#include "printing/DefaultTemplates.h"
#include "sales/ReceiptKinds.h"
#include "sales/SalesLayout.h"

QARVO_REGISTER_WINDOW(TfrmSellAccountPay, "frmSellAccountPay")

namespace {
// The comma expression makes the template registration run during static initialisation; the bool
// itself is never read.
const bool templateAdded = (DefaultTemplates::add(QStringLiteral("frmSellAccountPay"), QStringLiteral("收款单"),
                                                  [] { return SettlementTemplates::bill(QStringLiteral("车主姓名")); }),
                            true);

BillWindowDef payDef()
{
    // The member is tied to the bills already in the receipt.
    const auto tied = [](const BillSession& b) { return Settlement::hasLines(b); };
    // The card entry refuses a member change with the receipt's own partnerTied message.
    return SettlementLayout::make(ReceiptKinds::texts(), {SalesLayout::memberBox(tied),
                                                          SalesLayout::cardEntry(tied, ReceiptKinds::texts().partnerTied)});
}
} // namespace

TfrmSellAccountPay::TfrmSellAccountPay(QWidget* owner) : TfrmAccountPay(payDef(), ReceiptKinds::texts(), owner) {}
