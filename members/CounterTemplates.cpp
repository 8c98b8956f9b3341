/*
 * Builds the printable data of two counter receipts: a member top-up from S_ClientMoney and a
 * counted-service sale from S_TimeMain and S_TimeList. Each receipt is a "qryList" item dataset, a
 * title row of bill number, card number and member name, and, when the bill's payment row is
 * found, a dataset of payment lines. The receipt layouts are registered at start-up under the
 * windows frmClientMoney and frmClientTime.
 */
#include "members/CounterTemplates.h"

#include "core/DataModule.h"
#include "frameworks/CounterReceipt.h"
#include "printing/DefaultTemplates.h"

const QString CounterTemplates::kTopUpReceipt = QStringLiteral("充值小票");
const QString CounterTemplates::kCountCardReceipt = QStringLiteral("计次收费小票");

namespace {
// Both default receipt layouts are registered during static initialisation. The comma expression
// makes both add calls run, and stores true in the otherwise unused flag.
const bool added = (DefaultTemplates::add(QStringLiteral("frmClientMoney"), CounterTemplates::kTopUpReceipt,
                                          [] { return DefaultTemplates::receiptTemplate(); }),
                    DefaultTemplates::add(QStringLiteral("frmClientTime"), CounterTemplates::kCountCardReceipt,
                                          [] { return DefaultTemplates::receiptTemplate(); }),
                    true);
}

ReportData CounterTemplates::topUp(const QString& billID)
{
    // A top-up has no goods lines, so the list is built as one line: quantity 1 at a price equal
    // to the top-up amount.
    ReportData d(ReportDataset::fromSql(QStringLiteral("qryList"),
                                        QStringLiteral("select '会员续费' FGoodsName, 1 FAmount, FAllMoney FPrice, FAllMoney"
                                                       " from S_ClientMoney where FBillID=?"),
                                        {billID}),
                 QStringLiteral("会员续费"));
    d.setTitleFromSql(QStringLiteral("select M.FBillID 单号, C.FClientCode 会员卡号, C.FClientName 会员姓名"
                                     " from S_ClientMoney M left join Bs_ClientInfo C"
                                     " on M.FClientID=C.FClientID where M.FBillID=?"),
                      {billID});
    // The cash taken, the change and the card's new balance.
    const QList<QSqlRecord> paid = DM->OpenSQL(QStringLiteral("select M.FCashMoney, M.FZeroMoney, C.FCardMoney from S_ClientMoney M"
                                                              " left join Bs_ClientInfo C on M.FClientID=C.FClientID"
                                                              " where M.FBillID=?"),
                                               {billID});
    // The payment lines are left out when the bill is missing. The balance is the card's current
    // FCardMoney when the receipt is built.
    if (!paid.isEmpty())
        d.addDataset(CounterReceipt::payLines({{QStringLiteral("实收"), paid.first().value(0).toDouble()},
                                               {QStringLiteral("找零"), paid.first().value(1).toDouble()},
                                               {QStringLiteral("卡内余额"), paid.first().value(2).toDouble()}}));
    return d;
}

ReportData CounterTemplates::countCardSale(const QString& billID)
{
    ReportData d(ReportDataset::fromSql(QStringLiteral("qryList"),
                                        QStringLiteral("select B.FGoodsName, A.FAmount,"
                                                       " case when A.FAmount<>0 then A.FAllMoney/A.FAmount else 0 end FPrice,"
                                                       " A.FAllMoney from S_TimeList A left join Bs_GoodsInfo B"
                                                       " on A.FGoodsID=B.FGoodsID where A.FBillID=? order by A.FListID"),
                                        {billID}),
                 QStringLiteral("计次收费"));
    d.setTitleFromSql(QStringLiteral("select M.FBillCode 单号, C.FClientCode 会员卡号, C.FClientName 会员姓名"
                                     " from S_TimeMain M left join Bs_ClientInfo C on M.FClientID=C.FClientID where M.FBillID=?"),
                      {billID});
    const QList<QSqlRecord> paid =
        DM->OpenSQL(QStringLiteral("select FPayMoney, FZeroMoney from S_TimeMain where FBillID=?"), {billID});
    // Payment lines appear only when more than half a cent was paid, so a free or zero-total sale
    // prints without them.
    if (!paid.isEmpty() && paid.first().value(0).toDouble() > 0.005)
        d.addDataset(CounterReceipt::payLines({{QStringLiteral("实收"), paid.first().value(0).toDouble()},
                                               {QStringLiteral("找零"), paid.first().value(1).toDouble()}}));
    return d;
}
