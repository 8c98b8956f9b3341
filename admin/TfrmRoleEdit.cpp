/*
 * The role edit dialog is laid out from a static EditDialogDef, with a name field bound to
 * FRoleName and a memo bound to FRemark, and it checks the role before it lets a confirming close
 * through.
 */
#include "admin/TfrmRoleEdit.h"

#include "admin/UserRights.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"

const EditDialogDef& TfrmRoleEdit::definition()
{
    static const EditDialogDef def = [] {
        EditDialogDef d;
        d.caption = QStringLiteral("角色管理");
        d.clientSize = {385, 190};
        d.fields = {{"cxRoleName", "角色名称", "FRoleName", {}}, {"cxRemark", "备    注", "FRemark", {}, EditField::Memo}};
        return d;
    }();
    return def;
}

TfrmRoleEdit::TfrmRoleEdit(QWidget* owner) : TListEditDialog(definition(), owner) {}

void TfrmRoleEdit::done(int r)
{
    // Only mrOk and mrYes are checked; any other result closes at once. The ID and name of the row
    // under edit go to checkRole, and on false the dialog stays open with the focus on the name.
    if ((r == mrOk || r == mrYes) && boundTable()) {
        RowSet& rows = boundTable()->rows();
        const int row = rows.editRow();
        if (!UserRights::checkRole(rows.value(row, "FRoleID").toString(), rows.value(row, "FRoleName").toString())) {
            control(QStringLiteral("cxRoleName"))->setFocus();
            return;
        }
    }
    TListEditDialog::done(r);
}
