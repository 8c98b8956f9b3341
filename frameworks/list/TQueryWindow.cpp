/*
 * Runs a query window from its QueryWindowDef: a filter panel (Panel1, whose filters layout heirs
 * fill), the grid in a horizontal splitter, and a progress bar for background reads. The first
 * show applies toolbar rights and column settings, and runs runQuery when queryOnShow is set.
 * Before export and print, readAllThen reads any rows the paged query has not fetched yet, then
 * continues.
 */
#include "frameworks/list/TQueryWindow.h"

#include "core/DataModule.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/LongWork.h"
#include "frameworks/LongWorkBar.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/export/ExportGridsToExcel.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/PagedQuery.h"
#include "frameworks/list/PrintMenuHook.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TQueryWindow::TQueryWindow(const QueryWindowDef& def, QWidget* owner) : TfrmAllFormParent(owner), m_def(def)
{
    setObjectName(def.windowKey);
    setWindowTitle(def.caption);
    resize(def.size);

    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(body);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    filters = new QHBoxLayout(Panel1);
    filters->setContentsMargins(6, 4, 6, 4);
    lay->addWidget(Panel1);
    m_split = new QSplitter(Qt::Horizontal, body);
    DBGridEh1 = new DataGrid(m_split);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(def.columns);
    DBGridEh1->setWindowKey(def.windowKey);
    DBGridEh1->setSourceModel(qryMain);
    m_split->addWidget(DBGridEh1);
    lay->addWidget(m_split, 1);
    // The background reads of readAllThen run through this LongWork, and its bar below the grid
    // shows their progress.
    m_work = new LongWork(this);
    m_workBar = new LongWorkBar(m_work, body);
    lay->addWidget(m_workBar);
    setBody(body);

    pm_printview = new QMenu(this);
    pm_printview->setObjectName(QStringLiteral("pm_printview"));
    // Paging uses the def's orderKey as given, with no default of code and key.
    if (def.pageRows > 0) m_paging = new PagedQuery(*qryMain, *DBGridEh1, def.pageRows, def.orderKey);
    for (const QString& name : def.actions)
        if (QAction* a = action(name)) a->setVisible(true);
    connect(act_Refresh, &QAction::triggered, this, ActionGuard::slot(this, &TQueryWindow::act_RefreshExecute));
    connect(act_Export, &QAction::triggered, this, ActionGuard::slot(this, &TQueryWindow::act_ExportExecute));
    connect(act_Print, &QAction::triggered, this, ActionGuard::slot(this, &TQueryWindow::act_PrintExecute));
}

void TQueryWindow::setSidePanel(QWidget* side)
{
    // The side panel goes left at 200 px and keeps that width, while the grid side takes the rest
    // and all later growth.
    m_split->insertWidget(0, side);
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({200, width() - 200});
}

void TQueryWindow::setLowerPanel(QWidget* lower, const QString& gridPage)
{
    // Only the first call has effect.
    if (m_lowerSplit) return;
    // The grid's slot is taken before the grid is added elsewhere, because adding it to another
    // splitter or tab moves it out of m_split; the new vertical splitter then fills that slot.
    const int at = m_split->indexOf(DBGridEh1);
    m_lowerSplit = new QSplitter(Qt::Vertical);
    m_lowerSplit->setChildrenCollapsible(false);
    if (gridPage.isEmpty()) {
        m_lowerSplit->addWidget(DBGridEh1);
    } else {
        auto* pages = new QTabWidget;
        pages->setObjectName(QStringLiteral("pcMain"));
        pages->addTab(DBGridEh1, gridPage);
        m_lowerSplit->addWidget(pages);
    }
    m_lowerSplit->addWidget(lower);
    // Grid and lower panel share extra height 3:2.
    m_lowerSplit->setStretchFactor(0, 3);
    m_lowerSplit->setStretchFactor(1, 2);
    m_split->insertWidget(at, m_lowerSplit);
}

void TQueryWindow::showEvent(QShowEvent* e)
{
    TfrmAllFormParent::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    ActionGuard::run([this] {
        if (!m_def.moduleCode.isEmpty()) ApplyToolbarRights(toolbarActions(), DM->CurRoleID, m_def.moduleCode);
        LoadGridColumns(DM->CurUserID, m_def.windowKey, DBGridEh1);
        if (queryOnShow) runQuery();
    });
}

void TQueryWindow::openQuery(const QString& sql, const QVariantList& params)
{
    if (m_paging) {
        m_paging->open(sql, params);
        return;
    }
    qryMain->setSql(sql, params);
    qryMain->open();
}

void TQueryWindow::act_RefreshExecute() { runQuery(); }

void TQueryWindow::readAllThen(const std::function<void()>& next)
{
    // An empty rest statement means every row is already read, so next runs at once.
    const QString rest = qryMain->restStatement();
    if (rest.isEmpty()) {
        next();
        return;
    }
    m_workBar->setStartText(QStringLiteral("正在读取…"));
    // The statement and parameters are captured by value, so the reading work does not go back to
    // qryMain.
    m_work->start([rest, params = qryMain->params()](LongWork::Context& c) {
        return QVariant::fromValue(LongWork::readRows(c, rest, params));
    }, [this, next](const QVariant& rows) {
        m_workBar->setStartText(QStringLiteral("正在查询…"));
        qryMain->appendRest(rows.value<QList<QVariantList>>());
        ActionGuard::run(next);
    });
}

void TQueryWindow::act_ExportExecute()
{
    readAllThen([this] {
        if (!qryMain->isEmpty()) ExportGridsToExcel({DBGridEh1});
    });
}

void TQueryWindow::act_PrintExecute()
{
    // Printing an empty list stops before any read. Export reads first and then checks for rows.
    if (qryMain->isEmpty()) return;
    readAllThen([this] { popupPrintMenu(); }); // the printout lists every row
}

void TQueryWindow::popupPrintMenu()
{
    std::function<QList<QPair<QString, QString>>()> title;
    // The def's title values are asked for with this window only when the printout is made.
    if (m_def.printTitle) title = [this] { return m_def.printTitle(this); };
    FillPrintMenu(pm_printview, m_def.windowKey, DBGridEh1, windowTitle(), title);
    if (!pm_printview->isEmpty()) pm_printview->popup(QCursor::pos());
}
