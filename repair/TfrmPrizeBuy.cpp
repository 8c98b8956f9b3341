/*
 * Registers "frmPrizeBuy" as a take-over picker over the service sources, with the picker's bill
 * columns.
 */
#include "repair/TfrmPrizeBuy.h"

#include "frameworks/WindowRegistry.h"
#include "repair/RepairKinds.h"
#include "repair/RepairLayout.h"

QARVO_REGISTER_WINDOW(TfrmPrizeBuy, "frmPrizeBuy")

TfrmPrizeBuy::TfrmPrizeBuy(QWidget* owner) : TfrmTakeOverPicker(RepairKinds::serviceSources(), owner)
{
    setBillColumns(RepairLayout::pickerBills(false));
}
