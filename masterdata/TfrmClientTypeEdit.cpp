/*
 * Registers the member level dialog under "frmClientTypeEdit": six fields with the level name
 * required, and rules that lock the name of the built-in level "1" and give it no focus field.
 */
#include "masterdata/TfrmClientTypeEdit.h"

#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"

QARVO_REGISTER_WINDOW(TfrmClientTypeEdit, "frmClientTypeEdit")

namespace {
bool builtIn(RowSet& rows, int row) { return rows.value(row, "FTypeID").toString() == QLatin1String("1"); }
} // namespace

const MasterDialogDef& TfrmClientTypeEdit::definition()
{
    static const MasterDialogDef def = [] {
        MasterDialogDef d;
        d.caption = QStringLiteral("会员等级设置");
        d.clientSize = {420, 230};
        d.fields = {{"TxtTypeName", "会员卡级别", "FTypeName", "会员卡级别不能为空!"},
                    {"TxtDiscount", "折 扣 率", "FDiscount", {}, MasterField::Number},
                    {"TxtUp", "积分区间", "FUpMark", {}, MasterField::Number},
                    {"TxtDown", "至", "FDownMark", {}, MasterField::Number},
                    {"cxRemark", "备    注", "FRemark", {}},
                    {"CBPF", "批发商品", "FIsPF", {}, MasterField::Check}};
        // Index 1 is TxtDiscount in the list above; reordering the fields moves the % to another
        // control.
        d.fields[1].suffix = QStringLiteral("%");
        // The built-in level keeps its name.
        d.rules.locked = [](RowSet& rows, int row) { return builtIn(rows, row) ? QStringList{"TxtTypeName"} : QStringList{}; };
        // The built-in level gets an empty focus name, since its name field is locked; any other
        // level starts on TxtTypeName.
        d.rules.focus = [](RowSet& rows, int row) { return builtIn(rows, row) ? QString() : QStringLiteral("TxtTypeName"); };
        return d;
    }();
    return def;
}

TfrmClientTypeEdit::TfrmClientTypeEdit(QWidget* owner) : TMasterEditDialog(definition(), owner)
{
    setObjectName(QStringLiteral("frmClientTypeEdit"));
}
