/*
 * Registers the purchase picker and builds it from the take-over settings of the purchase return's
 * goods lines.
 */
#include "purchasing/TfrmSelBuy.h"

#include "frameworks/WindowRegistry.h"
#include "purchasing/PurchaseKinds.h"

QARVO_REGISTER_WINDOW(TfrmSelBuy, "frmSelBuy")

TfrmSelBuy::TfrmSelBuy(QWidget* owner) : TfrmTakeOverPicker(PurchaseKinds::buyReturn().lines().takeOver, owner) {}
