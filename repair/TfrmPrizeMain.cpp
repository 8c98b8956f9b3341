/*
 * Registers "frmPrizeMain" as the workshop bill window, built over the estimate layout.
 */
#include "repair/TfrmPrizeMain.h"

#include "frameworks/WindowRegistry.h"
#include "repair/RepairLayout.h"

QARVO_REGISTER_WINDOW(TfrmPrizeMain, "frmPrizeMain")

TfrmPrizeMain::TfrmPrizeMain(QWidget* owner) : TfrmRepairBill(RepairLayout::prize(), owner) {}
