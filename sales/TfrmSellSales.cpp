/*
 * Promotion window: registered as "frmSellSales", printed with the promotion template by default,
 * and laid out by PromotionLayout::sales.
 */
#include "sales/TfrmSellSales.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "sales/PromotionLayout.h"
#include "sales/PromotionTemplates.h"

QARVO_REGISTER_WINDOW(TfrmSellSales, "frmSellSales")

namespace {
const bool templateAdded =
    (DefaultTemplates::add(QStringLiteral("frmSellSales"), QStringLiteral("促销单"), PromotionTemplates::promotion), true);
}

TfrmSellSales::TfrmSellSales(QWidget* owner) : TfrmAllBillParent(PromotionLayout::sales(), owner) {}
