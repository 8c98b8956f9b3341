/*
 * A role list window. TListWindow drives the roles grid from a static definition, while on the
 * right a module grid, filtered by a group combo, and a grant grid show the current role's grants
 * in the current module. Moving in the roles grid or the module grid calls showGrants, which
 * reloads the grant table unless unapplied ticks exist and the user declines to drop them.
 * m_switching silences those reloads while the window moves the grids or refills the combo itself.
 * Edit, delete and double-click are rerouted through UserRights::mayEditRole, and the admin role
 * disables the whole right side.
 */
#include "admin/TfrmRoleInfo.h"

#include "admin/GrantTable.h"
#include "admin/TfrmRoleEdit.h"
#include "admin/UserRights.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmRoleInfo, "frmRoleInfo")

const ListWindowDef& TfrmRoleInfo::definition()
{
    // Built once, on the first call, and then shared by every window of this kind.
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmRoleInfo");
        d.caption = QStringLiteral("角色管理");
        d.size = {900, 560};
        d.table = QStringLiteral("Sys_RoleInfo");
        d.keyField = QStringLiteral("FRoleID");
        d.moduleCode = QStringLiteral("Sys005");
        d.sql = QStringLiteral("select * from Sys_RoleInfo where 1=1");
        d.columns = {GridColumn("FRoleName", "角色名称", 120).footer("当前记录数:"),
                     GridColumn("FRemark", "备注", 160).countFooter()};
        d.lookupToReopen = QStringLiteral("qryRole");
        d.createDialog = [](QWidget* owner) { return new TfrmRoleEdit(owner); };
        return d;
    }();
    return def;
}

TfrmRoleInfo::TfrmRoleInfo(QWidget* owner) : TListWindow(definition(), owner)
{
    auto* split = new QSplitter(Qt::Horizontal, this);
    // Reparents the list's own grid into the left pane; the splitter takes its place in the window
    // layout at the end.
    split->addWidget(DBGridEh1);

    auto* right = new QWidget(split);
    auto* rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);

    gbModule = new QGroupBox(QStringLiteral("模块信息"), right);
    gbModule->setObjectName(QStringLiteral("gbModule"));
    auto* modLay = new QVBoxLayout(gbModule);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("模块名称："), gbModule));
    cxGroup = new QComboBox(gbModule);
    cxGroup->setObjectName(QStringLiteral("cxGroup"));
    filter->addWidget(cxGroup, 1);
    modLay->addLayout(filter);
    qryModule = new RowSet(this);
    DBGridModule = new DataGrid(gbModule);
    DBGridModule->setObjectName(QStringLiteral("DBGridModule"));
    DBGridModule->setColumns({GridColumn("FGroup", "模块名称", 110), GridColumn("FModule", "菜单名称", 150)});
    DBGridModule->setSourceModel(qryModule);
    DBGridModule->setFooterVisible(false);
    modLay->addWidget(DBGridModule, 1);
    rightLay->addWidget(gbModule, 3);

    gbList = new QGroupBox(QStringLiteral("功能明细"), right);
    gbList->setObjectName(QStringLiteral("gbList"));
    auto* listLay = new QVBoxLayout(gbList);
    qryList = new GrantTable(this);
    DBGridList = new DataGrid(gbList);
    DBGridList->setObjectName(QStringLiteral("DBGridList"));
    DBGridList->setColumns({GridColumn("FIsSelect", "授权否", 60).check().editable(),
                            GridColumn("FListName", "功能列表", 180)});
    DBGridList->setSourceModel(qryList);
    DBGridList->setEditable(true);
    DBGridList->setFooterVisible(false);
    DBGridList->setTitleSort(false);
    listLay->addWidget(DBGridList, 1);
    auto* buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("全选(&A)"), gbList);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnClearAll = new QPushButton(QStringLiteral("全取消(&U)"), gbList);
    btnClearAll->setObjectName(QStringLiteral("btnClearAll"));
    btnGrant = new QPushButton(QStringLiteral("授权(&S)"), gbList);
    btnGrant->setObjectName(QStringLiteral("btnGrant"));
    for (QPushButton* b : {btnSelectAll, btnClearAll, btnGrant}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    listLay->addLayout(buttons);
    rightLay->addWidget(gbList, 4);

    split->addWidget(right);
    // Only the right pane grows when the window is resized; 300 and 600 are just the starting
    // widths.
    split->setStretchFactor(1, 1);
    split->setSizes({300, 600});
    layout()->addWidget(split);

    connect(btnSelectAll, &QPushButton::clicked, this, [this] { qryList->setAll(true); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { qryList->setAll(false); });
    connect(btnGrant, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmRoleInfo::grant));
    connect(cxGroup, &QComboBox::currentIndexChanged, this, ActionGuard::slot(this, &TfrmRoleInfo::filterModules));
    connect(DBGridEh1, &DataGrid::currentSourceRowChanged, this, ActionGuard::slot(this, &TfrmRoleInfo::showGrants));
    connect(DBGridModule, &DataGrid::currentSourceRowChanged, this, ActionGuard::slot(this, &TfrmRoleInfo::showGrants));

    // Drops every connection from these three signals to this window, so the base handlers no
    // longer run. The replacements below run the role checks before the base edit.
    disconnect(act_Edit, &QAction::triggered, this, nullptr);
    disconnect(act_Del, &QAction::triggered, this, nullptr);
    disconnect(DBGridEh1, &DataGrid::rowDoubleClicked, this, nullptr);
    connect(act_Edit, &QAction::triggered, this, ActionGuard::slot(this, &TfrmRoleInfo::editRole));
    connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TfrmRoleInfo::deleteRole));
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, ActionGuard::slot(this, &TfrmRoleInfo::editRole));
    // Runs after the list's own add (and the dialogs it opened): back to the first role.
    connect(act_Add, &QAction::triggered, this, [this] {
        if (!qryMain->isEmpty()) DBGridEh1->setCurrentRow(0);
    });
}

void TfrmRoleInfo::load()
{
    ApplyToolbarRights(toolbarActions(), DM->CurRoleID, def().moduleCode);
    // clear, addItem and setCurrentIndex all emit currentIndexChanged. m_switching keeps
    // filterModules and showGrants from running for each of them while the roles reload, and the
    // single filterModules call at the end loads modules and grants once.
    m_switching = true;
    table().load();
    cxGroup->clear();
    // The empty first item stands for all groups, because filterModules adds no group condition
    // for empty text.
    cxGroup->addItem(QString());
    for (const QSqlRecord& r : DM->OpenSQL(QStringLiteral(
             "select distinct FGroup from Sys_Module where COALESCE(FVisible,0)=1 order by FGroup")))
        cxGroup->addItem(r.value(0).toString());
    cxGroup->setCurrentIndex(0);
    m_switching = false;
    filterModules();
}

void TfrmRoleInfo::filterModules()
{
    // Skipped while load refills the combo; load calls it once afterwards.
    if (m_switching) return;
    QString sql = QStringLiteral("select FModuleID,FModule,FGroup from Sys_Module where COALESCE(FVisible,0)=1");
    Params params;
    if (!cxGroup->currentText().isEmpty()) {
        sql += QStringLiteral(" and FGroup=?");
        // The group goes in as a bound parameter, not as text spliced into the SQL.
        params << cxGroup->currentText();
    }
    sql += QStringLiteral(" order by FGroup,FModuleID");
    qryModule->close();
    qryModule->setSql(sql, params);
    qryModule->open();
    // The module rows have changed, so the grants are checked again. showGrants does nothing when
    // the role and module are the same and a role is loaded.
    showGrants();
}

QString TfrmRoleInfo::currentRoleID() const
{
    const int row = DBGridEh1->currentSourceRow();
    // A negative source row means there is no current row. The empty ID that results makes
    // showGrants clear the grant grid.
    return row < 0 ? QString() : qryMain->value(row, "FRoleID").toString();
}

QString TfrmRoleInfo::currentModuleID() const
{
    const int row = DBGridModule->currentSourceRow();
    return row < 0 ? QString() : qryModule->value(row, "FModuleID").toString();
}

bool TfrmRoleInfo::confirmDiscard()
{
    // With no unapplied ticks there is nothing to lose; otherwise the user's answer decides.
    if (!qryList->isModified()) return true;
    return Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("功能明细的授权修改尚未保存，是否放弃这些修改？"),
                       Prompt::Question);
}

void TfrmRoleInfo::showGrants()
{
    if (m_switching) return;
    const QString role = currentRoleID();
    const QString module = currentModuleID();
    // Returns early only while the grant table holds a role. After a clear it reloads even for the
    // same pair.
    if (role == m_shownRole && module == m_shownModule && !qryList->roleID().isEmpty()) return;
    if (!confirmDiscard()) {
        // Stay on what is shown: the unapplied ticks are kept.
        m_switching = true;
        // Puts both grids back on the rows whose IDs the grant table holds, with m_switching set
        // so that these moves do not re-enter showGrants. If no row matches, that grid stays where
        // the user moved it.
        for (int r = 0; r < qryMain->rowCount(); ++r)
            if (qryMain->value(r, "FRoleID").toString() == qryList->roleID()) DBGridEh1->setCurrentSourceRow(r);
        for (int r = 0; r < qryModule->rowCount(); ++r)
            if (qryModule->value(r, "FModuleID").toString() == qryList->moduleID()) DBGridModule->setCurrentSourceRow(r);
        m_switching = false;
        return;
    }
    // The pair is recorded before the checks below, so clearing the grants for an empty role or
    // module also counts as having shown that pair.
    m_shownRole = role;
    m_shownModule = module;
    if (role.isEmpty() || module.isEmpty()) {
        qryList->clear();
        return;
    }
    // The admin role is not limited by grants: both right-hand boxes are disabled and the grant
    // table is cleared. Showing any other role enables them again.
    const bool unrestricted = role == UserRights::kAdminRoleID;
    gbModule->setEnabled(!unrestricted);
    gbList->setEnabled(!unrestricted);
    if (unrestricted) {
        qryList->clear();
        return;
    }
    // Runs before the load on each role shown, so the load sees the rows it creates.
    UserRights::ensureGrantRows(DM->AdoConn(), role);
    qryList->load(role, module);
}

void TfrmRoleInfo::grant()
{
    // Nothing to apply when no role is loaded, for example after the admin role or an empty
    // selection cleared the table.
    if (qryList->roleID().isEmpty()) return;
    qryList->apply();
    Prompt::hint(QStringLiteral("授权成功!"));
}

void TfrmRoleInfo::editRole()
{
    // The enabled state is checked here because the double-click connection bypasses the action.
    // Without this check a double-click would open the editor even when the toolbar right is off.
    if (qryMain->isEmpty() || !act_Edit->isEnabled()) return;
    if (!UserRights::mayEditRole(currentRoleID())) return;
    act_EditExecute();
}

void TfrmRoleInfo::deleteRole()
{
    if (qryMain->isEmpty() || !act_Del->isEnabled()) return;
    const QString role = currentRoleID();
    if (!UserRights::mayEditRole(role)) return;
    if (!Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否删除当前记录?"))) return;
    UserRights::deleteRole(role);
    // The grant table is cleared and m_shownRole forgotten before the reload, so the following
    // showGrants treats whatever row is now current as a change and loads it.
    qryList->clear();
    m_shownRole.clear();
    table().load();
    showGrants();
}

void TfrmRoleInfo::done(int r)
{
    // Closing is refused while the user chooses to keep unapplied ticks.
    if (!confirmDiscard()) return;
    TListWindow::done(r);
}
