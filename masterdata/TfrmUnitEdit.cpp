/*
 * Describes the unit edit dialog for TListEditDialog, with three fields in a definition that is
 * built once and shared. Only FChUnitName carries a message for an empty value.
 */
#include "masterdata/TfrmUnitEdit.h"

#include "frameworks/WindowRegistry.h"

QARVO_REGISTER_WINDOW(TfrmUnitEdit, "frmUnitEdit")

const EditDialogDef& TfrmUnitEdit::definition()
{
    static const EditDialogDef def = [] {
        EditDialogDef d;
        d.caption = QStringLiteral("单位");
        d.clientSize = {385, 187};
        d.fields = {{"cxChUnitName", "中文单位", "FChUnitName", "单位名称不能为空!"},
                    {"cxEnUnitName", "英文单位", "FEnUnitName", {}},
                    {"cxRemark", "备    注", "FRemark", {}}};
        return d;
    }();
    return def;
}

TfrmUnitEdit::TfrmUnitEdit(QWidget* owner) : TListEditDialog(definition(), owner) { setObjectName(QStringLiteral("frmUnitEdit")); }
