/*
 * Registers the charge item list under "frmChargeInfo" on Bs_ChargeInfo, with code field
 * FChargeCode, module code Base006 and TfrmChargeEdit as its row dialog.
 */
#include "masterdata/TfrmChargeInfo.h"

#include "frameworks/WindowRegistry.h"
#include "masterdata/TfrmChargeEdit.h"

QARVO_REGISTER_WINDOW(TfrmChargeInfo, "frmChargeInfo")

const ListWindowDef& TfrmChargeInfo::definition()
{
    // Built once on the first call; later calls return the same definition.
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmChargeInfo");
        d.caption = QStringLiteral("费用设置");
        d.size = {600, 420};
        d.table = QStringLiteral("Bs_ChargeInfo");
        d.keyField = QStringLiteral("FChargeID");
        d.codeField = QStringLiteral("FChargeCode");
        d.moduleCode = QStringLiteral("Base006");
        d.sql = QStringLiteral("Select * From Bs_ChargeInfo");
        d.columns = {GridColumn("FChargeCode", "费用编号", 80), GridColumn("FChargeName", "费用名称", 160),
                     GridColumn("FRemark", "备注", 220)};
        d.lookupToReopen = QStringLiteral("qryCharge");
        d.createDialog = [](QWidget* owner) { return new TfrmChargeEdit(owner); };
        return d;
    }();
    return def;
}

const DeleteRules& TfrmChargeInfo::deleteRules()
{
    // Default-constructed: no built-in key, references or question are set here, so a charge row
    // goes to MasterRules::remove under the defaults alone.
    static const DeleteRules rules;
    return rules;
}

TfrmChargeInfo::TfrmChargeInfo(QWidget* owner) : TMasterListWindow(definition(), deleteRules(), owner) {}
