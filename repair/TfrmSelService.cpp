/*
 * Registers "frmSelService" as a take-over picker over footSources("A"), with the bill columns
 * from pickerBills(false).
 */
#include "repair/TfrmSelService.h"

#include "frameworks/WindowRegistry.h"
#include "repair/RepairKinds.h"
#include "repair/RepairLayout.h"

QARVO_REGISTER_WINDOW(TfrmSelService, "frmSelService")

TfrmSelService::TfrmSelService(QWidget* owner) : TfrmTakeOverPicker(RepairKinds::footSources(QStringLiteral("A")), owner)
{
    setBillColumns(RepairLayout::pickerBills(false));
}
