/*
 * Lists repair dispatch orders over a date range and lets the user dispatch or print them. The
 * constructor builds a filter bar from filterDefs(), fills its date range with the server's
 * current month, and connects querying, dispatch and printing through ActionGuard. btnQueryClick
 * copies the bar's fields into a ServiceSend::ListFilter, lets ServiceSend refuse it or build
 * parameterised SQL, and reopens qryMain. act_AddExecute checks the current row's status, opens
 * TfrmServiceSend modally on that bill, then queries again and reselects the bill. printList gives
 * the print menu the grid's rows and the chosen dates.
 */
#include "repair/TfrmServiceSendSearch.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/QueryFilterBar.h"
#include "printing/PrintMenu.h"
#include "printing/ReportData.h"
#include "repair/ServiceSend.h"
#include "repair/TfrmServiceSend.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>

// The registered key is the same string as windowKey in definition().
QARVO_REGISTER_WINDOW(TfrmServiceSendSearch, "frmServiceSendSearch")

namespace {
// Each first string is the key that btnQueryClick and the constructor read back through text(),
// dateFrom() or dateTo(), so renaming one here means renaming it there too. The function-local
// static is built on the first call and shared by every window.
const QList<QueryFilterDef>& filterDefs()
{
    static const QList<QueryFilterDef> defs = {
        {"TxtYWType", "业务类别"},
        {"TxtServiceType", "维修方式"},
        {"dtDate", "日期段", QueryFilterDef::DateRange},
        {"TxtClientName", "车主姓名"},
        {"TxtCarNum", "车牌号"},
        {"TxtBillCode", "单号"},
        {"cbStatus", "状态", QueryFilterDef::Choice, {ServiceSend::kNotSent, ServiceSend::kSent, ServiceSend::kCollected}},
        {"TxtCarModel", "车型"},
        {"TxtCarBrand", "汽车品牌"}};
    return defs;
}
} // namespace

// Static so the constructor can pass the layout to the TQueryWindow base before the object exists.
QueryWindowDef TfrmServiceSendSearch::definition()
{
    QueryWindowDef d;
    d.windowKey = "frmServiceSendSearch";
    d.caption = "维修派工单";
    d.moduleCode = "WX002";
    d.size = {960, 560};
    // Columns marked hidden() are defined but not shown. FType is the status act_AddExecute
    // checks. FBillID is read straight from qryMain, so it does not need to be a grid column.
    d.columns = {GridColumn("FType", "状态", 60),          GridColumn("FBillCode", "单号", 120),
                 GridColumn("FBillDate", "开单日期", 85),   GridColumn("FClientCode", "会员卡号", 80),
                 GridColumn("FClientName", "车主姓名", 80), GridColumn("FCarNum", "车牌号", 80),
                 GridColumn("FCarBrand", "汽车品牌", 80),   GridColumn("FCarModel", "车型", 70),
                 GridColumn("FColourName", "颜色", 50).hidden(),     GridColumn("FEngineNum", "发动机号", 90).hidden(),
                 GridColumn("FUnderpanNum", "底盘号", 90).hidden(),  GridColumn("FRunNum", "里程", 60).hidden(),
                 GridColumn("FGas", "油表", 50).hidden(),            GridColumn("FMotorMan", "司机", 60).hidden(),
                 GridColumn("FPhone", "联系电话", 90).hidden(),      GridColumn("FMobile", "手机", 90),
                 GridColumn("FInDate", "进厂日期", 85),     GridColumn("FOutDate", "出厂日期", 85),
                 GridColumn("FYWType", "业务类别", 70).hidden(),     GridColumn("FServiceType", "维修类型", 70),
                 GridColumn("FSXMan", "送修人", 60).hidden(),        GridColumn("FZXMan", "主修人", 60).hidden(),
                 GridColumn("FJSMan", "经手人", 60),        GridColumn("FCarAccess", "随车附件", 100).hidden(),
                 GridColumn("FLookRemark", "车前检查", 100).hidden(), GridColumn("FRemark", "备注", 120)};
    d.actions = {"act_Add", "act_Export", "act_Print"};
    return d;
}

TfrmServiceSendSearch::TfrmServiceSendSearch(QWidget* owner) : TQueryWindow(definition(), owner)
{
    act_Add->setText(QStringLiteral("派工"));
    // The bar is parented to Panel1 and added to filters with stretch 1, so it takes the row's
    // spare width.
    filterBar = new QueryFilterBar(filterDefs(), 5, Panel1);
    filterBar->setObjectName(QStringLiteral("filterBar"));
    filters->addWidget(filterBar, 1);
    ActionGuard::run([this] {
        // Fills the range with the server's current month, not the client clock. For example, the
        // 17th of a 30-day month gives the 1st and the 30th.
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        filterBar->dateFrom("dtDate")->setText(TDM::MonthFirstDay(today).toString(Qt::ISODate));
        filterBar->dateTo("dtDate")->setText(TDM::MonthLastDay(today).toString(Qt::ISODate));
    });
    connect(filterBar, &QueryFilterBar::queryRequested, this, ActionGuard::slot([this] { btnQueryClick(); }));
    connect(act_Add, &QAction::triggered, this, ActionGuard::slot([this] { act_AddExecute(); }));
    // The clicked row index is ignored because act_AddExecute reads the current row itself.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int) { ActionGuard::run([this] { act_AddExecute(); }); });
    // The printout names the period.
    disconnect(act_Print, nullptr, this, nullptr);
    connect(act_Print, &QAction::triggered, this, ActionGuard::slot([this] { printList(); }));
    DBGridEh1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TfrmServiceSendSearch::btnQueryClick()
{
    ServiceSend::ListFilter f;
    // Text that does not parse as an ISO date gives an invalid QDate. Whether to accept it is left
    // to ServiceSend::listError.
    f.from = QDate::fromString(filterBar->dateFrom("dtDate")->text(), Qt::ISODate);
    f.to = QDate::fromString(filterBar->dateTo("dtDate")->text(), Qt::ISODate);
    f.clientName = filterBar->text("TxtClientName");
    f.carNum = filterBar->text("TxtCarNum");
    f.billCode = filterBar->text("TxtBillCode");
    f.ywType = filterBar->text("TxtYWType");
    f.serviceType = filterBar->text("TxtServiceType");
    f.carBrand = filterBar->text("TxtCarBrand");
    f.carModel = filterBar->text("TxtCarModel");
    f.status = filterBar->text("cbStatus");
    const QString refused = ServiceSend::listError(f);
    // On refusal qryMain is not touched, so the previous result stays in the grid.
    if (!refused.isEmpty()) {
        Prompt::info(refused);
        return;
    }
    Params params;
    // listSql returns the statement and fills params through the pointer in the same call.
    const QString sql = ServiceSend::listSql(f, &params);
    qryMain->setSql(sql, params);
    qryMain->open();
}

// Sends the base class's requery through the same path as the filter bar's query button.
void TfrmServiceSendSearch::runQuery() { btnQueryClick(); }

void TfrmServiceSendSearch::act_AddExecute()
{
    const int row = DBGridEh1->currentSourceRow();
    // With no current row, for example an empty grid, nothing happens.
    if (row < 0) return;
    const QString refused = ServiceSend::dispatchRefusal(qryMain->value(row, QStringLiteral("FType")).toString());
    if (!refused.isEmpty()) {
        Prompt::info(refused);
        return;
    }
    const QString billID = qryMain->value(row, QStringLiteral("FBillID")).toString();
    // billID is captured by value for the callback. If the window opened is not a TfrmServiceSend,
    // qobject_cast gives null and no bill is loaded.
    ModalWindow::open(QStringLiteral("TfrmServiceSend"), this, [billID](QWidget* w) {
        if (auto* send = qobject_cast<TfrmServiceSend*>(w)) send->openBill(billID);
    });
    // The status may have changed.
    btnQueryClick();
    // The bill is found again by FBillID because the new query may reorder rows or drop the bill.
    // If it no longer matches the filter, the current row stays where the query left it.
    for (int r = 0; r < qryMain->rowCount(); ++r)
        if (qryMain->value(r, QStringLiteral("FBillID")).toString() == billID) DBGridEh1->setCurrentSourceRow(r);
}

void TfrmServiceSendSearch::printList()
{
    // An empty result shows no menu.
    if (qryMain->isEmpty()) return;
    const QString from = filterBar->dateFrom("dtDate")->text(), to = filterBar->dateTo("dtDate")->text();
    // The print lambda outlives this call. QPointer makes it see null if the grid is destroyed,
    // and then it prints an empty dataset. from and to are captured now, so the title shows the
    // range as it was when the menu was built.
    QPointer<DataGrid> g(DBGridEh1);
    const QString caption = windowTitle();
    BuildPrintMenu(def().windowKey, pm_printview, [g, caption, from, to] {
        ReportData d(g ? ReportDataset::fromView(QStringLiteral("qryMain"), *g->view()) : ReportDataset(), caption);
        d.setTitleValue(QStringLiteral("开始日期"), from);
        d.setTitleValue(QStringLiteral("结束日期"), to);
        return d;
    });
    // The popup shows only when BuildPrintMenu added entries.
    if (!pm_printview->isEmpty()) pm_printview->popup(QCursor::pos());
}
