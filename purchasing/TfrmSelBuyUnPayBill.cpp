/*
 * Registers the payment's open-bill picker and builds it from the shared supplier payment texts.
 */
#include "purchasing/TfrmSelBuyUnPayBill.h"

#include "frameworks/WindowRegistry.h"
#include "purchasing/PaymentKinds.h"

QARVO_REGISTER_WINDOW(TfrmSelBuyUnPayBill, "frmSelBuyUnPayBill")

TfrmSelBuyUnPayBill::TfrmSelBuyUnPayBill(QWidget* owner) : TfrmSelUnPayBill(PaymentKinds::texts(), owner) {}
