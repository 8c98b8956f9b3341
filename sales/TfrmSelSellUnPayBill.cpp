/*
 * Registers the receipt's open-bill picker under its key, configured by the receipt texts.
 */
#include "sales/TfrmSelSellUnPayBill.h"

#include "frameworks/WindowRegistry.h"
#include "sales/ReceiptKinds.h"

QARVO_REGISTER_WINDOW(TfrmSelSellUnPayBill, "frmSelSellUnPayBill")

TfrmSelSellUnPayBill::TfrmSelSellUnPayBill(QWidget* owner) : TfrmSelUnPayBill(ReceiptKinds::texts(), owner) {}
