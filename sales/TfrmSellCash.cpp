/*
 * Cash voucher window: registered as "frmSellCash", printed with the voucher template by default,
 * and laid out by PromotionLayout::cash.
 */
#include "sales/TfrmSellCash.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "sales/PromotionLayout.h"
#include "sales/PromotionTemplates.h"

QARVO_REGISTER_WINDOW(TfrmSellCash, "frmSellCash")

namespace {
const bool templateAdded =
    (DefaultTemplates::add(QStringLiteral("frmSellCash"), QStringLiteral("现金抵用卷"), PromotionTemplates::voucher), true);
}

TfrmSellCash::TfrmSellCash(QWidget* owner) : TfrmAllBillParent(PromotionLayout::cash(), owner) {}
