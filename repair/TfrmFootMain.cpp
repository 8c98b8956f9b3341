/*
 * Registers "frmFootMain" as the workshop bill window, built over the settlement layout.
 */
#include "repair/TfrmFootMain.h"

#include "frameworks/WindowRegistry.h"
#include "repair/RepairLayout.h"

QARVO_REGISTER_WINDOW(TfrmFootMain, "frmFootMain")

TfrmFootMain::TfrmFootMain(QWidget* owner) : TfrmRepairBill(RepairLayout::foot(), owner) {}
