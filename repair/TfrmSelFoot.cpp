/*
 * Registers "frmSelFoot" as a take-over picker over footSources("B"), with the bill columns from
 * pickerBills(true).
 */
#include "repair/TfrmSelFoot.h"

#include "frameworks/WindowRegistry.h"
#include "repair/RepairKinds.h"
#include "repair/RepairLayout.h"

QARVO_REGISTER_WINDOW(TfrmSelFoot, "frmSelFoot")

TfrmSelFoot::TfrmSelFoot(QWidget* owner) : TfrmTakeOverPicker(RepairKinds::footSources(QStringLiteral("B")), owner)
{
    setBillColumns(RepairLayout::pickerBills(true));
}
