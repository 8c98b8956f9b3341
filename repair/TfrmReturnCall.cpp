#include "repair/TfrmReturnCall.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "repair/AftercareFilterPanel.h"
#include "repair/AftercareRules.h"
#include "repair/TfrmReturnCallEdit.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmReturnCall, "frmReturnCall")

namespace {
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
    d.sql = QStringLiteral("select * from WX_ReturnCall where 1=0");
    d.columns = {GridColumn("FBillDate", "回访日期", 80).footer("记录数："), GridColumn("FUserName", "回访人", 60),
                 GridColumn("FWXBillCode", "维修单号", 110).countFooter(), GridColumn("FWXBillDate", "维修日期", 80),
                 GridColumn("FClientCode", "会员卡号", 80), GridColumn("FClientName", "车主姓名", 70),
                 GridColumn("FCarNum", "车牌号", 70), GridColumn("FPhone", "联系电话", 90),
                 GridColumn("FMobile", "移动电话", 90), GridColumn("FGSMYD", "对公司满意度", 80),
                 GridColumn("FWXMYD", "对维修满意度", 80), GridColumn("FWTRemark", "问题描述", 150),
                 GridColumn("FCLRemark", "处理意见", 150), GridColumn("FRemark", "备注", 120)};
    d.createDialog = [](QWidget* owner) -> TListEditDialog* { return new TfrmReturnCallEdit(owner); };
    d.defaults = [](RowSet& rows, int row) {
        // Return calls are numbered like bills.
        const QString id = DM->GetBillCode(QStringLiteral("WX_ReturnCall"), QStringLiteral("FBillID"), 1);
        if (!id.isEmpty()) rows.setValue(row, QStringLiteral("FBillID"), id);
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
    auto* panel = new AftercareFilterPanel(this, DBGridEh1);
    QGridLayout* grid = panel->layout;
    auto line = [panel](const char* name) { return panel->line(name); };
    auto dateBox = [panel](const char* name) { return panel->date(name); };
    TxtClientCode = line("TxtClientCode");
    TxtClientName = line("TxtClientName");
    TxtCarNum = line("TxtCarNum");
    TxtUserName = line("TxtUserName");
    TxtFirstDate = dateBox("TxtFirstDate");
    TxtEndDate = dateBox("TxtEndDate");
    TxtWXFirstDate = dateBox("TxtWXFirstDate");
    TxtWXEndDate = dateBox("TxtWXEndDate");
    QPushButton* btnQuery = panel->btnQuery;
    grid->addWidget(new QLabel(QStringLiteral("会员卡号"), panel), 0, 0);
    grid->addWidget(TxtClientCode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("车主姓名"), panel), 0, 2);
    grid->addWidget(TxtClientName, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("车牌号"), panel), 0, 4);
    grid->addWidget(TxtCarNum, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("回访人"), panel), 0, 6);
    grid->addWidget(TxtUserName, 0, 7);
    grid->addWidget(new QLabel(QStringLiteral("回访日期段"), panel), 1, 0);
    grid->addWidget(TxtFirstDate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), panel), 1, 2, Qt::AlignCenter);
    grid->addWidget(TxtEndDate, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("维修日期段"), panel), 1, 4);
    grid->addWidget(TxtWXFirstDate, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("至"), panel), 1, 6, Qt::AlignCenter);
    grid->addWidget(TxtWXEndDate, 1, 7);
    grid->addWidget(btnQuery, 1, 8);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmReturnCall::query));

    // Deleting says so when the database refuses.
    disconnect(act_Del, &QAction::triggered, nullptr, nullptr);
    connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TfrmReturnCall::deleteCurrent));
}

void TfrmReturnCall::load()
{
    ApplyToolbarRights(toolbarActions(), DM->CurRoleID, def().moduleCode);
    const QDate today = serverDay();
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
    f.callFrom = QDate::fromString(TxtFirstDate->text(), Qt::ISODate);
    f.callTo = QDate::fromString(TxtEndDate->text(), Qt::ISODate);
    f.repairFrom = QDate::fromString(TxtWXFirstDate->text(), Qt::ISODate);
    f.repairTo = QDate::fromString(TxtWXEndDate->text(), Qt::ISODate);
    QString sql;
    Params params;
    if (!AftercareRules::returnCallQuery(f, sql, params)) return;
    qryMain->setSql(sql, params);
    table().load();
}

void TfrmReturnCall::deleteCurrent()
{
    if (qryMain->isEmpty()) return;
    const int row = DBGridEh1->currentSourceRow();
    if (row < 0 || !Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否删除当前记录?"))) return;
    if (!qryMain->remove(row))
        Prompt::current().show(QStringLiteral("系统提示"), QStringLiteral("删除失败！") + qryMain->lastError(), Prompt::Warning,
                               Prompt::OkButton);
}
