/*
 * Lists operators from Sys_UserInfo with a filter bar above the grid. Each change in the code box,
 * the name box or the 显示禁用 tick rebuilds the query through UserRights::userFilter and reopens it.
 * The inherited edit and delete actions and the grid double-click are rewired.
 * UserRights::mayEditUser or mayDeleteUser now runs first, and only then the inherited
 * act_EditExecute or act_DelExecute.
 */
#include "admin/TfrmUserInfo.h"

#include "admin/TfrmUserEdit.h"
#include "admin/UserRights.h"
#include "core/DataModule.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmUserInfo, "frmUserInfo")

const ListWindowDef& TfrmUserInfo::definition()
{
    // Built once and shared. The role column shows a name by looking up each row's FRoleID in the
    // qryRole lookup.
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmUserInfo");
        d.caption = QStringLiteral("操作员设置");
        d.size = {640, 420};
        d.table = QStringLiteral("Sys_UserInfo");
        d.keyField = QStringLiteral("FUserID");
        d.codeField = QStringLiteral("FUserCode");
        d.moduleCode = QStringLiteral("Sys006");
        // The password hash is never read into the list.
        d.sql = QStringLiteral("select FUserID,FUserCode,FUserName,FRoleID,FEnable,FLoginTime,FRemark from Sys_UserInfo where 1=1");
        d.columns = {GridColumn("FUserCode", "用户编号", 90).footer("当前记录数:"),
                     GridColumn("FUserName", "用户名称", 120).countFooter(),
                     GridColumn("FRoleName", "角色名称", 120).lookupIn("qryRole", "FRoleID"),
                     GridColumn("FRemark", "备注", 220)};
        d.lookupToReopen = QStringLiteral("qryUser");
        d.createDialog = [](QWidget* owner) { return new TfrmUserEdit(owner); };
        // A new operator starts with FEnable 0, which the filter treats as enabled, so the new row
        // stays visible.
        d.defaults = [](RowSet& rows, int row) { rows.setValue(row, "FEnable", 0); };
        return d;
    }();
    return def;
}

TfrmUserInfo::TfrmUserInfo(QWidget* owner) : TListWindow(definition(), owner)
{
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(8);
    bar->addWidget(new QLabel(QStringLiteral("用户编号："), this));
    cxUserCode = new QLineEdit(this);
    cxUserCode->setObjectName(QStringLiteral("cxUserCode"));
    bar->addWidget(cxUserCode);
    bar->addWidget(new QLabel(QStringLiteral("用户名称："), this));
    cxUserName = new QLineEdit(this);
    cxUserName->setObjectName(QStringLiteral("cxUserName"));
    bar->addWidget(cxUserName);
    cxShowDisabled = new QCheckBox(QStringLiteral("显示禁用"), this);
    cxShowDisabled->setObjectName(QStringLiteral("cxShowDisabled"));
    bar->addWidget(cxShowDisabled);
    bar->addStretch(1);
    // Inserted as the second item of the inherited layout; the cast assumes that layout is a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, bar);

    // Every keystroke in either box reruns the filtered query.
    connect(cxUserCode, &QLineEdit::textChanged, this, ActionGuard::slot(this, &TfrmUserInfo::refilter));
    connect(cxUserName, &QLineEdit::textChanged, this, ActionGuard::slot(this, &TfrmUserInfo::refilter));
    connect(cxShowDisabled, &QCheckBox::toggled, this, ActionGuard::slot(this, &TfrmUserInfo::refilter));

    // Editing and deleting go through the administrator's protection first.
    disconnect(act_Edit, &QAction::triggered, this, nullptr);
    // Disconnecting the inherited handlers first means each trigger runs only the guarded path,
    // not both paths.
    disconnect(act_Del, &QAction::triggered, this, nullptr);
    disconnect(DBGridEh1, &DataGrid::rowDoubleClicked, this, nullptr);
    connect(act_Edit, &QAction::triggered, this, ActionGuard::slot(this, &TfrmUserInfo::editUser));
    connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TfrmUserInfo::deleteUser));
    // A double-click takes the same guarded path as the edit action.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, ActionGuard::slot(this, &TfrmUserInfo::editUser));
}

void TfrmUserInfo::load()
{
    // Toolbar rights for the current role are applied first. The role lookup is then refreshed so
    // the role column can name roles added since it was last loaded.
    ApplyToolbarRights(toolbarActions(), DM->CurRoleID, def().moduleCode);
    DM->refreshLookup(QStringLiteral("qryRole"));
    refilter();
}

void TfrmUserInfo::refilter()
{
    const UserRights::ListFilter f =
        UserRights::userFilter(def().sql, cxUserCode->text(), cxUserName->text(), cxShowDisabled->isChecked());
    // The query is closed, given the new SQL and parameters, and reopened; the filter never edits
    // the open result.
    qryMain->close();
    qryMain->setSql(f.sql, f.params);
    qryMain->open();
}

void TfrmUserInfo::editUser()
{
    // Returns quietly when the list is empty or the action is disabled, so a double-click cannot
    // get past the toolbar rights.
    if (qryMain->isEmpty() || !act_Edit->isEnabled()) return;
    const int row = DBGridEh1->currentSourceRow();
    // A negative row means no current row. mayEditUser shows its own message when it refuses.
    if (row < 0 || !UserRights::mayEditUser(qryMain->value(row, "FUserID").toString())) return;
    act_EditExecute();
}

void TfrmUserInfo::deleteUser()
{
    if (qryMain->isEmpty() || !act_Del->isEnabled()) return;
    const int row = DBGridEh1->currentSourceRow();
    // Deleting adds the logged-in-user check on top of everything mayEditUser refuses.
    if (row < 0 || !UserRights::mayDeleteUser(qryMain->value(row, "FUserID").toString())) return;
    act_DelExecute();
}
