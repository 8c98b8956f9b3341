/*
 * Registers the colour dialog under "frmColourEdit" as a plain TListEditDialog, so it carries no
 * master rules: only three fields, the Chinese name required.
 */
#include "masterdata/TfrmColourEdit.h"

#include "frameworks/WindowRegistry.h"

QARVO_REGISTER_WINDOW(TfrmColourEdit, "frmColourEdit")

const EditDialogDef& TfrmColourEdit::definition()
{
    static const EditDialogDef def = [] {
        EditDialogDef d;
        d.caption = QStringLiteral("颜色");
        d.clientSize = {385, 187};
        d.fields = {{"cxChColourName", "中文名称", "FChColourName", "颜色名称不能为空!"},
                    {"cxEnColourName", "英文名称", "FEnColourName", {}},
                    {"cxRemark", "备    注", "FRemark", {}}};
        return d;
    }();
    return def;
}

TfrmColourEdit::TfrmColourEdit(QWidget* owner) : TListEditDialog(definition(), owner) { setObjectName(QStringLiteral("frmColourEdit")); }
