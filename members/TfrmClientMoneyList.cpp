#include "members/TfrmClientMoneyList.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QARVO_REGISTER_WINDOW(TfrmClientMoneyList, "frmClientMoneyList")

QueryWindowDef TfrmClientMoneyList::definition()
{
    QueryWindowDef d;
    d.windowKey = "frmClientMoneyList";
    d.caption = "会员充值查询";
    d.moduleCode = "Tj016";
    d.actions = {"act_Export", "act_Print"};
    d.columns = {GridColumn("FBillDate", "充值日期", 90).footer("合计"),
                 GridColumn("FClientCode", "会员卡号", 100).countFooter(),
                 GridColumn("FClientName", "会员姓名", 100),
                 GridColumn("FBankName", "收款帐户", 100),
                 GridColumn("FUserName", "经手人", 80),
                 GridColumn("FAllMoney", "充值金额", 100).right().fmt(fmt::money).sumFooter(),
                 GridColumn("FRemark", "备注", 160)};
    return d;
}

TfrmClientMoneyList::TfrmClientMoneyList(QWidget* owner) : TQueryWindow(definition(), owner)
{
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    FDate = new QDateEdit(TDM::MonthFirstDay(today), Panel1);
    EDate = new QDateEdit(TDM::MonthLastDay(today), Panel1);
    for (QDateEdit* e : {FDate, EDate}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    FDate->setObjectName(QStringLiteral("FDate"));
    EDate->setObjectName(QStringLiteral("EDate"));
    TxtClientCode = new QLineEdit(Panel1);
    TxtClientCode->setObjectName(QStringLiteral("TxtClientCode"));
    TxtClientCode->setPlaceholderText(QStringLiteral("全部会员"));
    btnQuery = new QPushButton(QStringLiteral("查询"), Panel1);
    filters->addWidget(new QLabel(QStringLiteral("日期段"), Panel1));
    filters->addWidget(FDate);
    filters->addWidget(new QLabel(QStringLiteral("至"), Panel1));
    filters->addWidget(EDate);
    filters->addWidget(new QLabel(QStringLiteral("会员卡号"), Panel1));
    filters->addWidget(TxtClientCode);
    filters->addWidget(btnQuery);
    filters->addStretch();
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { runQuery(); }));
    connect(TxtClientCode, &QLineEdit::returnPressed, this, ActionGuard::slot([this] { runQuery(); }));
}

void TfrmClientMoneyList::runQuery()
{
    const QString from = FDate->date().toString(Qt::ISODate), to = EDate->date().toString(Qt::ISODate);
    if (from.isEmpty() || to.isEmpty()) {
        Prompt::info(QStringLiteral("日期段不能为空!"));
        return;
    }
    QString sql = QStringLiteral("select A.*,B.FClientCode,B.FClientName,C.FBankName from S_ClientMoney A"
                                 " left join Bs_ClientInfo B on A.FClientID=B.FClientID"
                                 " left join Bs_BankInfo C on A.FBankID=C.FBankID"
                                 " where A.FBillDate>=? and A.FBillDate<=?");
    Params params{from, to};
    const QString card = TxtClientCode->text().trimmed();
    if (!card.isEmpty()) {
        sql += QStringLiteral(" and B.FClientCode=?");
        params << card;
    }
    sql += QStringLiteral(" order by A.FBillDate desc,A.FMakeTime desc");
    qryMain->setSql(sql, params);
    qryMain->open();
}
