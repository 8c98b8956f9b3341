/*
 * Registers the charge item dialog under "frmChargeEdit" with a three-field definition and no
 * rules of its own.
 */
#include "masterdata/TfrmChargeEdit.h"

#include "frameworks/WindowRegistry.h"

QARVO_REGISTER_WINDOW(TfrmChargeEdit, "frmChargeEdit")

const MasterDialogDef& TfrmChargeEdit::definition()
{
    static const MasterDialogDef def = [] {
        MasterDialogDef d;
        d.caption = QStringLiteral("费用设置");
        d.clientSize = {385, 187};
        // The code carries no refusal message, so only the charge name is required.
        d.fields = {{"TxtCode", "费用编号", "FChargeCode", {}},
                    {"TxtName", "费用名称", "FChargeName", "费用名称不能为空!"},
                    {"cxRemark", "备    注", "FRemark", {}}};
        return d;
    }();
    return def;
}

TfrmChargeEdit::TfrmChargeEdit(QWidget* owner) : TMasterEditDialog(definition(), owner) { setObjectName(QStringLiteral("frmChargeEdit")); }
