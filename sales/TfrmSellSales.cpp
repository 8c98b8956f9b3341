#include "sales/TfrmSellSales.h"

#include "frameworks/WindowRegistry.h"
#include "sales/PromotionLayout.h"

QARVO_REGISTER_WINDOW(TfrmSellSales, "frmSellSales")

TfrmSellSales::TfrmSellSales(QWidget* owner) : TfrmAllBillParent(PromotionLayout::sales(), owner) {}
