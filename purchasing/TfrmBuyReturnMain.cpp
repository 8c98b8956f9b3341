/*
 * Registers the purchase return window under "frmBuyReturnMain" and builds it from the
 * purchase-return layout. While static objects are initialised it also adds the return's default
 * print template, labelled with the return date.
 */
#include "purchasing/TfrmBuyReturnMain.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "purchasing/PurchaseLayout.h"
#include "purchasing/PurchaseTemplates.h"

QARVO_REGISTER_WINDOW(TfrmBuyReturnMain, "frmBuyReturnMain")

namespace {
const bool templateAdded = (DefaultTemplates::add(QStringLiteral("frmBuyReturnMain"), QStringLiteral("采购退货单"),
                                                  [] { return PurchaseTemplates::bill(QStringLiteral("退货日期：")); }),
                            true);
}

TfrmBuyReturnMain::TfrmBuyReturnMain(QWidget* owner) : TfrmAllBillParent(PurchaseLayout::buyReturn(), owner) {}

