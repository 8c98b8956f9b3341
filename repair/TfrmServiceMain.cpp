/*
 * Registers "frmServiceMain" as a repair bill window laid out by RepairLayout::service().
 */
#include "repair/TfrmServiceMain.h"

#include "frameworks/WindowRegistry.h"
#include "repair/RepairLayout.h"

QARVO_REGISTER_WINDOW(TfrmServiceMain, "frmServiceMain")

TfrmServiceMain::TfrmServiceMain(QWidget* owner) : TfrmRepairBill(RepairLayout::service(), owner) {}
