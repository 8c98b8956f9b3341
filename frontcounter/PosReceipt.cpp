/*
 * Turns a saved front-counter sale into receipt data and hands it to CounterReceipt. data() runs
 * four queries keyed by the bill ID: the lines with goods code and name, the title with bill code
 * and member, the payment figures, and the sums for the footer. A query that returns no row leaves
 * its part out. afterSale() passes that data, with the sale window's settings key and the default
 * receipt name, to CounterReceipt::afterSave and returns its answer.
 */
#include "frontcounter/PosReceipt.h"

#include "core/DataModule.h"
#include "frameworks/CounterReceipt.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReceiptSettings.h"

namespace {
// Amounts of half a cent or less become a null value, so an unused payment or a rounding remnant
// carries no figure: 0.004 gives null, 12.5 gives 12.5.
QVariant shownIf(double money) { return money > 0.005 ? QVariant(money) : QVariant(); }
// Footer figures are text with two fixed decimals, e.g. 20 becomes "20.00".
QString money(double v) { return QString::number(v, 'f', 2); }
} // namespace

ReportData PosReceipt::data(const QString& billID)
{
    ReportDataset lines = ReportDataset::fromSql(
        QStringLiteral("qryList"),
        QStringLiteral("select B.FGoodsCode,B.FGoodsName,A.FAmount,A.FPrice,A.FDiscount,A.FAllMoney,A.FPriceFrom from S_PosList A"
                       " left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID where A.FBillID=? order by A.FListID"),
        {billID});
    ReportData d(lines, QStringLiteral("前台销售"));
    d.setTitleFromSql(QStringLiteral("select M.FBillCode 单号, C.FClientCode 会员卡号, C.FClientName 车主姓名"
                                     " from S_PosMain M left join Bs_ClientInfo C on M.FClientID=C.FClientID where M.FBillID=?"),
                      {billID});
    // What was paid by card and in cash, the change, and what the card holds after the sale.
    const QList<QSqlRecord> paid = DM->OpenSQL(
        QStringLiteral("select M.FCardMoney, M.FCashMoney, M.FZeroMoney, M.FClientID, C.FCardMoney AS FBalance from S_PosMain M"
                       " left join Bs_ClientInfo C on M.FClientID=C.FClientID where M.FBillID=?"),
        {billID});
    if (!paid.isEmpty()) {
        const QSqlRecord& p = paid.first();
        const double card = p.value(QStringLiteral("FCardMoney")).toDouble();
        const double cash = p.value(QStringLiteral("FCashMoney")).toDouble();
        // A client key of "0" counts as a sale without a member, and then no card balance is
        // given.
        const bool member = p.value(QStringLiteral("FClientID")).toString() != QLatin1String("0");
        d.addDataset(CounterReceipt::payLines(
            {{QStringLiteral("储值卡支付"), shownIf(card)},
             {QStringLiteral("现金实收"), shownIf(cash)},
             {QStringLiteral("找零"), cash > 0.005 ? QVariant(p.value(QStringLiteral("FZeroMoney")).toDouble()) : QVariant()},
             {QStringLiteral("卡内余额"), member ? QVariant(p.value(QStringLiteral("FBalance")).toDouble()) : QVariant()}}));
    }
    // What the customer saved and how the vouchers paid, under the lines.
    const QList<QSqlRecord> sums = DM->OpenSQL(
        QStringLiteral("select M.FAllMoney, coalesce(M.FVoucherMoney,0),"
                       " (select coalesce(sum(L.FPrice*L.FAmount),0) from S_PosList L where L.FBillID=M.FBillID)"
                       " from S_PosMain M where M.FBillID=?"),
        {billID});
    if (!sums.isEmpty()) {
        const double due = sums.first().value(0).toDouble();
        const double vouchers = sums.first().value(1).toDouble();
        const double list = sums.first().value(2).toDouble();
        // The list sum is price × amount before any discount, so 优惠金额 holds every reduction down
        // to the bill total: lines listed at 120.00 with a total of 100.00 show 20.00.
        d.footValues = {{QStringLiteral("原价合计"), money(list)},
                        {QStringLiteral("优惠金额"), money(list - due)},
                        {QStringLiteral("应收金额"), money(due)}};
        // Voucher lines appear only when vouchers paid part of the bill: a total of 100.00 with
        // 30.00 in vouchers shows 实付金额 70.00.
        if (vouchers > 0)
            d.footValues << qMakePair(QStringLiteral("抵用券金额"), QVariant(money(vouchers)))
                         << qMakePair(QStringLiteral("实付金额"), QVariant(money(due - vouchers)));
    }
    return d;
}

bool PosReceipt::afterSale(const QString& billID, QWidget* parent)
{
    return CounterReceipt::afterSave(ReceiptSettings::kSaleWindow, DefaultTemplates::kReceiptName, data(billID), parent);
}
