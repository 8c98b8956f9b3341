/*
 * Runs a list window from its ListWindowDef. The constructor builds the grid over qryMain and adds
 * a PagedQuery when pageRows is positive. It shows the def's actions and connects each one through
 * ActionGuard. The first show applies toolbar rights, loads the rows through ListTable and then
 * the saved column settings. Add and edit open the def's dialog bound to a row of m_table. A
 * "保存新增" result leads on to another new row; any other close without saving cancels in m_table.
 */
#include "frameworks/list/TListWindow.h"

#include "core/DataModule.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/export/ExportGridsToExcel.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/PagedQuery.h"
#include "frameworks/list/PrintMenuHook.h"
#include "frameworks/list/TListEditDialog.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

TListWindow::TListWindow(const ListWindowDef& def, QWidget* owner)
    : TfrmAllFormParent(owner), m_def(def), m_table(m_def, *qryMain)
{
    setObjectName(def.windowKey);
    setWindowTitle(def.caption);
    resize(def.size);

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(def.columns);
    DBGridEh1->setWindowKey(def.windowKey);
    DBGridEh1->setSourceModel(qryMain);
    setBody(DBGridEh1);
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, ActionGuard::slot(this, &TListWindow::act_EditExecute));

    pm_printview = new QMenu(this);
    pm_printview->setObjectName(QStringLiteral("pm_printview"));

    if (def.pageRows > 0) {
        QStringList order = def.orderKey;
        // With no explicit order keys, the code field (when there is one) then the key field keep
        // the pages unique.
        if (order.isEmpty()) {
            if (!def.codeField.isEmpty()) order << def.codeField;
            order << def.keyField;
        }
        m_paging = new PagedQuery(*qryMain, *DBGridEh1, def.pageRows, order);
        m_table.setPaging(m_paging);
    }

    // Names with no matching action are skipped.
    for (const QString& name : def.actions)
        if (QAction* a = action(name)) a->setVisible(true);
    // Every action runs under the guard: a database error is shown and the window stays.
    connect(act_Add, &QAction::triggered, this, ActionGuard::slot(this, &TListWindow::act_AddExecute));
    connect(act_Edit, &QAction::triggered, this, ActionGuard::slot(this, &TListWindow::act_EditExecute));
    connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TListWindow::act_DelExecute));
    connect(act_Refresh, &QAction::triggered, this, ActionGuard::slot(this, &TListWindow::act_RefreshExecute));
    connect(act_Export, &QAction::triggered, this, ActionGuard::slot(this, &TListWindow::act_ExportExecute));
    connect(act_Print, &QAction::triggered, this, ActionGuard::slot(this, &TListWindow::act_PrintExecute));
}

void TListWindow::load()
{
    if (!m_def.moduleCode.isEmpty()) ApplyToolbarRights(toolbarActions(), DM->CurRoleID, m_def.moduleCode);
    m_table.load();
}

void TListWindow::openQuery(const QString& sql, const QVariantList& params)
{
    if (m_paging) {
        m_paging->open(sql, params);
        return;
    }
    qryMain->setSql(sql, params);
    qryMain->open();
}

void TListWindow::showEvent(QShowEvent* e)
{
    TfrmAllFormParent::showEvent(e);
    // Only the first show loads; later shows keep the rows already read.
    if (m_shown) return;
    m_shown = true;
    ActionGuard::run([this] {
        load();
        LoadGridColumns(DM->CurUserID, m_def.windowKey, DBGridEh1);
    });
}

void TListWindow::done(int r)
{
    TfrmAllFormParent::done(r);
    // ListTable is told of the close after the base class has handled it.
    m_table.closed();
}

bool TListWindow::runDialog(int row, const QString& suffix)
{
    // A new dialog from the def's factory serves each edit and is deleted right after exec
    // returns.
    TListEditDialog* dlg = m_def.createDialog(this);
    dlg->setWindowTitle(dlg->windowTitle() + suffix);
    dlg->bind(&m_table, row);
    const int result = dlg->exec();
    delete dlg;
    // Any result other than OK or Yes cancels the row's changes in m_table. Only OK returns true,
    // which continues into adding.
    if (result != mrOk && result != mrYes) {
        m_table.cancel();
        return false;
    }
    DBGridEh1->setCurrentSourceRow(row);
    return result == mrOk;
}

void TListWindow::act_AddExecute()
{
    // Each "保存新增" starts another new row. The loop ends when beginAdd refuses (returns -1) or the
    // dialog closes any other way.
    for (;;) {
        const int row = m_table.beginAdd();
        if (row < 0) return;
        if (!runDialog(row, QStringLiteral("--增加"))) return;
    }
}

void TListWindow::act_EditExecute()
{
    // Double-click also comes here, so the enabled and visible checks make toolbar rights hold for
    // double-click too.
    if (qryMain->isEmpty() || !act_Edit->isEnabled() || !act_Edit->isVisible()) return;
    const int row = DBGridEh1->currentSourceRow();
    if (row < 0 || !m_table.beginEdit(row)) return;
    // "保存新增" after an edit goes on to add new rows.
    if (runDialog(row, QStringLiteral("--修改"))) act_AddExecute();
}

void TListWindow::act_DelExecute()
{
    if (qryMain->isEmpty()) return;
    m_table.remove(DBGridEh1->currentSourceRow());
}

void TListWindow::act_RefreshExecute() { m_table.load(); }

void TListWindow::act_ExportExecute()
{
    // All remaining pages are read first, so the export holds every row, not only the fetched
    // ones.
    qryMain->fetchAll();
    if (!qryMain->isEmpty()) ExportGridsToExcel({DBGridEh1});
}

void TListWindow::act_PrintExecute()
{
    std::function<QList<QPair<QString, QString>>()> title;
    if (m_def.printTitle) title = [this] { return m_def.printTitle(this); };
    qryMain->fetchAll(); // the printout lists every row
    FillPrintMenu(pm_printview, m_def.windowKey, DBGridEh1, windowTitle(), title);
    if (!pm_printview->isEmpty()) pm_printview->popup(QCursor::pos());
}
