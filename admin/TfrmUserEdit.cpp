/*
 * Operator edit dialog built from a static field definition on TListEditDialog. On OK or Yes it
 * checks the entry with UserRights::checkUser. It then saves the row and writes the hashed
 * password inside one transaction, and closes only if the save succeeded.
 */
#include "admin/TfrmUserEdit.h"

#include "admin/UserRights.h"
#include "core/DataModule.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"

#include <QComboBox>
#include <QLineEdit>

const EditDialogDef& TfrmUserEdit::definition()
{
    // Built once on the first call and shared by every instance of the dialog.
    static const EditDialogDef def = [] {
        EditDialogDef d;
        d.caption = QStringLiteral("操作员设置");
        d.clientSize = {385, 280};
        d.fields = {{"cxUserCode", "用户编号", "FUserCode", {}},
                    {"cxUserName", "用户名称", "FUserName", {}},
                    // Bound to no stored column: what is typed is hashed on saving.
                    {"cxPassWord", "密    码", "FNewPassWord", {}},
                    {"cxRoleID", "角    色", "FRoleID", {}, EditField::Lookup, "qryRole", "FRoleName"},
                    {"cxRemark", "备    注", "FRemark", {}, EditField::Memo},
                    {"cxEnable", "禁用", "FEnable", {}, EditField::Check}};
        return d;
    }();
    return def;
}

TfrmUserEdit::TfrmUserEdit(QWidget* owner) : TListEditDialog(definition(), owner)
{
    // The next line relies on this cast succeeding, so the cxPassWord field must remain a plain
    // line edit in the definition.
    cxPassWord = qobject_cast<QLineEdit*>(control(QStringLiteral("cxPassWord")));
    cxPassWord->setEchoMode(QLineEdit::Password);
}

void TfrmUserEdit::showEvent(QShowEvent* e)
{
    TListEditDialog::showEvent(e);
    // Focus starts on the name with its text selected, so typing replaces it.
    if (auto* name = qobject_cast<QLineEdit*>(control(QStringLiteral("cxUserName")))) {
        name->setFocus();
        name->selectAll();
    }
}

void TfrmUserEdit::done(int r)
{
    ListTable* table = boundTable();
    // Any result other than OK or Yes, or having no bound table, closes the dialog without checks
    // or saving.
    if ((r != mrOk && r != mrYes) || !table) {
        TfrmAllForm_Edit::done(r);
        return;
    }
    RowSet& rows = table->rows();
    const int row = rows.editRow();
    UserRights::UserEntry u;
    u.userID = rows.value(row, "FUserID").toString();
    u.code = rows.value(row, "FUserCode").toString();
    u.name = rows.value(row, "FUserName").toString();
    u.roleID = rows.value(row, "FRoleID").toString();
    u.password = cxPassWord->text();
    // A row in insert state counts as new, which makes an empty password an error in checkUser.
    u.isNew = rows.state() == RowSet::Insert;
    const char* focus = nullptr;
    switch (UserRights::checkUser(u)) {
    case UserRights::UserField::None: break;
    case UserRights::UserField::Code: focus = "cxUserCode"; break;
    case UserRights::UserField::Name: focus = "cxUserName"; break;
    case UserRights::UserField::Password: focus = "cxPassWord"; break;
    case UserRights::UserField::Role: focus = "cxRoleID"; break;
    }
    // A failed check focuses the named box and keeps the dialog open; checkUser has already shown
    // the reason.
    if (focus) {
        if (QWidget* w = control(QString::fromLatin1(focus))) w->setFocus();
        return;
    }
    // The row save and the password write share this transaction. If save does not return Saved,
    // the method returns before commit and the dialog stays open.
    Database::Transaction tx(DM->AdoConn());
    if (table->save(def()) != ListTable::SaveResult::Saved) return;
    if (!u.password.isEmpty()) UserRights::setPassword(u.userID, u.password);
    tx.commit();
    TfrmAllForm_Edit::done(r);
}
