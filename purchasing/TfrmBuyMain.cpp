/*
 * Registers the purchase bill window under "frmBuyMain" and constructs it from the purchase
 * layout. During static initialisation it also adds the bill's default print template, labelled
 * with the receipt date.
 */
#include "purchasing/TfrmBuyMain.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "purchasing/PurchaseLayout.h"
#include "purchasing/PurchaseTemplates.h"

QARVO_REGISTER_WINDOW(TfrmBuyMain, "frmBuyMain")

namespace {
const bool templateAdded = (DefaultTemplates::add(QStringLiteral("frmBuyMain"), QStringLiteral("采购单"),
                                                  [] { return PurchaseTemplates::bill(QStringLiteral("收货日期：")); }),
                            true);
}

TfrmBuyMain::TfrmBuyMain(QWidget* owner) : TfrmAllBillParent(PurchaseLayout::buy(), owner) {}
