#include "sales/TfrmSellCash.h"

#include "frameworks/WindowRegistry.h"
#include "sales/PromotionLayout.h"

QARVO_REGISTER_WINDOW(TfrmSellCash, "frmSellCash")

TfrmSellCash::TfrmSellCash(QWidget* owner) : TfrmAllBillParent(PromotionLayout::cash(), owner) {}
