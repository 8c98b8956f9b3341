/*
 * Builds the stock-movement query window: a warehouse lookup, a date range that starts as the
 * server date's month, and a read-only goods box that only the goods selector fills. The query
 * button checks the filters with StockViewRules and loads the procedure's rows into qryMain, and
 * runQuery takes the same path. The constructor registers the window as a selection caller and the
 * destructor removes it, so the selector can return a goods item through takeGoodsItem. Printing
 * is routed from the base handler to printList, which puts the filters in the report title.
 */
#include "stock/TfrmStockList.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "database/StockProcedures.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/BillLineTargets.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "masterdata/LookupCombo.h"
#include "printing/PrintMenu.h"
#include "printing/ReportData.h"
#include "stock/StockViewRules.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The registry key is the same string as windowKey in definition() and as callerKey(), which
// pickGoods hands to the selector.
QARVO_REGISTER_WINDOW(TfrmStockList, "frmStockList")

QueryWindowDef TfrmStockList::definition()
{
    QueryWindowDef d;
    d.windowKey = "frmStockList";
    d.caption = "库存变动";
    d.moduleCode = "Tj011";
    d.size = {820, 520};
    d.columns = {GridColumn("FBillType", "单据类型", 110),
                 GridColumn("FBillDate", "开单日期", 100),
                 GridColumn("FBillCode", "单号", 140),
                 GridColumn("FInAmount", "入库数量", 90).right(),
                 GridColumn("FOutAmount", "出库数量", 90).right(),
                 GridColumn("FStockAmount", "库存数量", 90).right()};
    d.actions = {"act_Export", "act_Print"};
    return d;
}

TfrmStockList::TfrmStockList(QWidget* owner) : TQueryWindow(definition(), owner)
{
    // The window does not query when shown: the first query runs only from btnQuery or from
    // runQuery.
    queryOnShow = false;
    filters->addWidget(new QLabel(QStringLiteral("仓库名称"), Panel1));
    cbStock = new LookupCombo(Panel1);
    cbStock->setObjectName(QStringLiteral("cbStock"));
    ActionGuard::run([this] { cbStock->fill(DM->lookup(QStringLiteral("qryStock")), QStringLiteral("FStockName")); });
    filters->addWidget(cbStock);
    filters->addWidget(new QLabel(QStringLiteral("日期段"), Panel1));
    dtFrom = new DateBox(Panel1);
    dtFrom->setObjectName(QStringLiteral("dtFrom"));
    filters->addWidget(dtFrom);
    filters->addWidget(new QLabel(QStringLiteral("至"), Panel1));
    dtTo = new DateBox(Panel1);
    dtTo->setObjectName(QStringLiteral("dtTo"));
    filters->addWidget(dtTo);
    ActionGuard::run([this] {
        // The period starts as the server date's month, e.g. a server date of 2026-02-14 gives
        // 2026-02-01 to 2026-02-28, both written as ISO text that btnQueryClick parses back.
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        dtFrom->setText(TDM::MonthFirstDay(today).toString(Qt::ISODate));
        dtTo->setText(TDM::MonthLastDay(today).toString(Qt::ISODate));
    });
    filters->addWidget(new QLabel(QStringLiteral("商品名称"), Panel1));
    edtGoodsName = new QLineEdit(Panel1);
    edtGoodsName->setObjectName(QStringLiteral("edtGoodsName"));
    // Read-only, so m_goodsID and the shown name change only through takeGoodsItem or the
    // Backspace handling in eventFilter and cannot drift apart.
    edtGoodsName->setReadOnly(true);
    // Without this filter eventFilter would never see the goods box's key presses.
    edtGoodsName->installEventFilter(this);
    QAction* pick = edtGoodsName->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    connect(pick, &QAction::triggered, this, ActionGuard::slot([this] { pickGoods(); }));
    filters->addWidget(edtGoodsName);
    btnQuery = new QPushButton(QStringLiteral("查询"), Panel1);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    // A focused button is not made the default button, so Enter does not press it.
    btnQuery->setAutoDefault(false);
    filters->addWidget(btnQuery);
    filters->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));
    // The printout names the goods, the warehouse and the period above the movements.
    disconnect(act_Print, nullptr, this, nullptr);
    connect(act_Print, &QAction::triggered, this, ActionGuard::slot([this] { printList(); }));
    // Lets the goods selector reach this window; the destructor removes the entry so no pointer to
    // a destroyed window stays registered.
    SelectionCallers::add(this);
}

TfrmStockList::~TfrmStockList() { SelectionCallers::remove(this); }

void TfrmStockList::pickGoods()
{
    ModalWindow::open(QStringLiteral("TfrmSelGoods"), this, [this](QWidget* w) {
        // Only a window that implements ServesCaller learns the caller key; for any other window
        // dynamic_cast gives null and nothing is set.
        if (auto* s = dynamic_cast<ServesCaller*>(w)) s->setCallerKey(callerKey());
    });
}

void TfrmStockList::takeGoodsItem(const QString& goodsID, const QString& goodsName)
{
    // The ID is what the query uses; the name is only shown in the box and printed in the title.
    m_goodsID = goodsID;
    edtGoodsName->setText(goodsName);
}

// Backspace in the goods box forgets the goods item.
bool TfrmStockList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtGoodsName && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        m_goodsID.clear();
        edtGoodsName->clear();
        // Returning true swallows the Backspace so the read-only box does nothing further with it;
        // every other event goes to the base filter.
        return true;
    }
    return TQueryWindow::eventFilter(watched, event);
}

void TfrmStockList::btnQueryClick()
{
    // Text that is not an ISO date gives an invalid QDate, which is left for listFilterError to
    // judge along with the goods ID.
    const QDate from = QDate::fromString(dtFrom->text(), Qt::ISODate);
    const QDate to = QDate::fromString(dtTo->text(), Qt::ISODate);
    const QString refused = StockViewRules::listFilterError(from, to, m_goodsID);
    if (!refused.isEmpty()) {
        Prompt::info(refused);
        return;
    }
    // Parameters are from, to, goods ID and warehouse key; an empty warehouse key stands for all
    // warehouses.
    const ProcedureRows rows = Sp_C_StockList(DM->AdoConn(), {from, to, m_goodsID, cbStock->key().toString()});
    qryMain->setRows(rows.fields, rows.rows);
}

void TfrmStockList::runQuery() { btnQueryClick(); }

void TfrmStockList::printList()
{
    // With no rows there is nothing to print and no menu is shown.
    if (qryMain->isEmpty()) return;
    // The builder lambda can run after the menu is shown; the QPointer lets it give an empty
    // dataset instead of touching a grid that has been destroyed.
    QPointer<DataGrid> g(DBGridEh1);
    // Filter texts are copied now, so editing the filters while the menu is open does not change
    // the printout.
    const QString caption = windowTitle(), goods = edtGoodsName->text(), stock = cbStock->currentText();
    const QString from = dtFrom->text(), to = dtTo->text();
    BuildPrintMenu(def().windowKey, pm_printview, [g, caption, goods, stock, from, to] {
        ReportData d(g ? ReportDataset::fromView(QStringLiteral("qryMain"), *g->view()) : ReportDataset(), caption);
        d.setTitleValue(QStringLiteral("商品名称"), goods);
        d.setTitleValue(QStringLiteral("仓库名称"), stock.isEmpty() ? QStringLiteral("全部仓库") : stock);
        d.setTitleValue(QStringLiteral("开始日期"), from);
        d.setTitleValue(QStringLiteral("结束日期"), to);
        return d;
    });
    // The menu pops up at the mouse only when BuildPrintMenu put entries into it.
    if (!pm_printview->isEmpty()) pm_printview->popup(QCursor::pos());
}
