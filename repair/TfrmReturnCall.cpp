/*
 * Lists return calls through a filter bar over member, car, caller and two date ranges, and leaves
 * building the statement to AftercareRules. The window definition gives each new call a bill code
 * and the server's date, and prints the call period in the title. Loading applies toolbar rights,
 * sets the call range to the current server month and then queries. The bar's query request and
 * delete both run through ActionGuard.
 */
#include "repair/TfrmReturnCall.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/QueryFilterBar.h"
#include "printing/DefaultTemplates.h"
#include "repair/AftercareRules.h"
#include "repair/AftercareTemplates.h"
#include "repair/TfrmReturnCallEdit.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QLineEdit>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmReturnCall, "frmReturnCall")

namespace {
// Adds the default return-call template under the window key during static initialisation; the
// bool only makes the call run.
const bool templateAdded =
    (DefaultTemplates::add(QStringLiteral("frmReturnCall"), QStringLiteral("客户回访记录"), AftercareTemplates::returnCalls), true);

// The first ten characters of the server date are read as an ISO date; any other text gives an
// invalid QDate.
QDate serverDay() { return QDate::fromString(DM->GetServerDate().left(10), Qt::ISODate); }
} // namespace

ListWindowDef TfrmReturnCall::windowDef()
{
    ListWindowDef d;
    d.windowKey = QStringLiteral("frmReturnCall");
    d.caption = QStringLiteral("客户回访");
    d.size = {980, 560};
    d.table = QStringLiteral("WX_ReturnCall");
    d.keyField = QStringLiteral("FBillID");
    d.moduleCode = QStringLiteral("WX003");
    // This statement returns no rows; query replaces it with the filtered one.
    d.sql = QStringLiteral("select * from WX_ReturnCall where 1=0");
    d.columns = {GridColumn("FBillDate", "回访日期", 80).footer("记录数："), GridColumn("FUserName", "回访人", 60),
                 GridColumn("FWXBillCode", "维修单号", 110).countFooter(), GridColumn("FWXBillDate", "维修日期", 80),
                 GridColumn("FClientCode", "会员卡号", 80), GridColumn("FClientName", "车主姓名", 70),
                 GridColumn("FCarNum", "车牌号", 70), GridColumn("FPhone", "联系电话", 90),
                 GridColumn("FMobile", "移动电话", 90), GridColumn("FGSMYD", "对公司满意度", 80),
                 GridColumn("FWXMYD", "对维修满意度", 80), GridColumn("FWTRemark", "问题描述", 150),
                 GridColumn("FCLRemark", "处理意见", 150), GridColumn("FRemark", "备注", 120)};
    // New and edited rows are handled by TfrmReturnCallEdit.
    d.createDialog = [](QWidget* owner) -> TListEditDialog* { return new TfrmReturnCallEdit(owner); };
    d.defaults = [](RowSet& rows, int row) {
        // Return calls are numbered like bills.
        const QString id = DM->GetBillCode(QStringLiteral("WX_ReturnCall"), QStringLiteral("FBillID"), 1);
        // An empty code leaves FBillID unset rather than writing a blank.
        if (!id.isEmpty()) rows.setValue(row, QStringLiteral("FBillID"), id);
        // Stores the date part of the server time text as the call date.
        rows.setValue(row, QStringLiteral("FBillDate"), DM->GetServerDate().left(10));
    };
    // The printout names the period of the calls.
    d.printTitle = [](QWidget* w) {
        auto* calls = static_cast<TfrmReturnCall*>(w);
        return QList<QPair<QString, QString>>{{QStringLiteral("开始日期"), calls->TxtFirstDate->text()},
                                              {QStringLiteral("结束日期"), calls->TxtEndDate->text()}};
    };
    return d;
}

TfrmReturnCall::TfrmReturnCall(QWidget* owner) : TListWindow(windowDef(), owner)
{
    static const QList<QueryFilterDef> filters = {
        {"TxtClientCode", "会员卡号"},
        {"TxtClientName", "车主姓名"},
        {"TxtCarNum", "车牌号"},
        {"TxtUserName", "回访人"},
        {"TxtDate", "回访日期段", QueryFilterDef::DateRange},
        {"TxtWXDate", "维修日期段", QueryFilterDef::DateRange},
    };
    filterBar = new QueryFilterBar(filters, 4, this);
    filterBar->setObjectName(QStringLiteral("filterBar"));
    filterBar->setContentsMargins(6, 4, 6, 4);
    auto* box = static_cast<QVBoxLayout*>(layout());
    // Places the bar directly above the grid in the window's vertical layout.
    box->insertWidget(box->indexOf(DBGridEh1), filterBar);
    // The boxes are looked up by filter name after the bar has built them, and each date range
    // gives a from box and a to box.
    TxtClientCode = filterBar->textBox("TxtClientCode");
    TxtClientName = filterBar->textBox("TxtClientName");
    TxtCarNum = filterBar->textBox("TxtCarNum");
    TxtUserName = filterBar->textBox("TxtUserName");
    TxtFirstDate = filterBar->dateFrom("TxtDate");
    TxtEndDate = filterBar->dateTo("TxtDate");
    TxtWXFirstDate = filterBar->dateFrom("TxtWXDate");
    TxtWXEndDate = filterBar->dateTo("TxtWXDate");
    connect(filterBar, &QueryFilterBar::queryRequested, this, ActionGuard::slot(this, &TfrmReturnCall::query));

    // Deleting says so when the database refuses.
    disconnect(act_Del, &QAction::triggered, nullptr, nullptr);
    connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TfrmReturnCall::deleteCurrent));
}

void TfrmReturnCall::load()
{
    // Rights are applied on each load, before the first query runs.
    ApplyToolbarRights(toolbarActions(), DM->CurRoleID, def().moduleCode);
    const QDate today = serverDay();
    // The range covers the server month, so a day in February of a leap year gives the 1st to the
    // 29th.
    TxtFirstDate->setText(QDate(today.year(), today.month(), 1).toString(Qt::ISODate));
    TxtEndDate->setText(QDate(today.year(), today.month(), today.daysInMonth()).toString(Qt::ISODate));
    query();
}

void TfrmReturnCall::query()
{
    AftercareRules::ReturnCallFilter f;
    f.clientCode = TxtClientCode->text();
    f.clientName = TxtClientName->text();
    f.carNum = TxtCarNum->text();
    f.userName = TxtUserName->text();
    // Empty or unparsable date texts reach the filter as invalid QDates.
    f.callFrom = QDate::fromString(TxtFirstDate->text(), Qt::ISODate);
    f.callTo = QDate::fromString(TxtEndDate->text(), Qt::ISODate);
    f.repairFrom = QDate::fromString(TxtWXFirstDate->text(), Qt::ISODate);
    f.repairTo = QDate::fromString(TxtWXEndDate->text(), Qt::ISODate);
    QString sql;
    Params params;
    // When returnCallQuery refuses the filter, the rows already shown stay as they are.
    if (!AftercareRules::returnCallQuery(f, sql, params)) return;
    qryMain->setSql(sql, params);
    table().load();
}

void TfrmReturnCall::deleteCurrent()
{
    // Nothing happens on an empty list or without a current row, and the user must confirm the
    // delete.
    if (qryMain->isEmpty()) return;
    const int row = DBGridEh1->currentSourceRow();
    if (row < 0 || !Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否删除当前记录?"))) return;
    // When the delete fails, the query's last error is added to the message.
    if (!qryMain->remove(row))
        Prompt::current().show(QStringLiteral("系统提示"), QStringLiteral("删除失败！") + qryMain->lastError(), Prompt::Warning,
                               Prompt::OkButton);
}
