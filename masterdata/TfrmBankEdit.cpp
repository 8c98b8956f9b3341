/*
 * Registers the account dialog under "frmBankEdit" and defines its four fields, code and name
 * required, with rules that freeze the built-in account's code and name and move its first focus
 * to the opening amount.
 */
#include "masterdata/TfrmBankEdit.h"

#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"

QARVO_REGISTER_WINDOW(TfrmBankEdit, "frmBankEdit")

namespace {
// Reads the key as text, so only the exact string "001" counts as built in.
bool builtIn(RowSet& rows, int row) { return rows.value(row, "FBankID").toString() == QLatin1String("001"); }
} // namespace

const MasterDialogDef& TfrmBankEdit::definition()
{
    static const MasterDialogDef def = [] {
        MasterDialogDef d;
        d.caption = QStringLiteral("现金银行");
        d.clientSize = {385, 200};
        d.fields = {{"TxtCode", "编    号", "FBankCode", "编号不能为空!"},
                    {"TxtName", "名    称", "FBankName", "名称不能为空!"},
                    {"TxtMoney", "期初金额", "FFirstMoney", {}, MasterField::Number},
                    {"cxRemark", "备    注", "FRemark", {}}};
        // The built-in cash account keeps its code and name.
        d.rules.locked = [](RowSet& rows, int row) {
            return builtIn(rows, row) ? QStringList{"TxtCode", "TxtName"} : QStringList{};
        };
        // For account "001" the focus goes to TxtMoney, since its code and name are locked; any
        // other account starts on TxtName.
        d.rules.focus = [](RowSet& rows, int row) {
            return builtIn(rows, row) ? QStringLiteral("TxtMoney") : QStringLiteral("TxtName");
        };
        return d;
    }();
    return def;
}

TfrmBankEdit::TfrmBankEdit(QWidget* owner) : TMasterEditDialog(definition(), owner) { setObjectName(QStringLiteral("frmBankEdit")); }
