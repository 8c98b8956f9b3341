#include "frontcounter/PosReceipt.h"

#include "core/DataModule.h"
#include "frameworks/CounterReceipt.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReceiptSettings.h"

namespace {
QVariant shownIf(double money) { return money > 0.005 ? QVariant(money) : QVariant(); }
} // namespace

ReportData PosReceipt::data(const QString& billID)
{
    ReportDataset lines = ReportDataset::fromSql(
        QStringLiteral("qryList"),
        QStringLiteral("select B.FGoodsCode,B.FGoodsName,A.FAmount,A.FPrice,A.FDiscount,A.FAllMoney from S_PosList A"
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
        const bool member = p.value(QStringLiteral("FClientID")).toString() != QLatin1String("0");
        d.addDataset(CounterReceipt::payLines(
            {{QStringLiteral("储值卡支付"), shownIf(card)},
             {QStringLiteral("现金实收"), shownIf(cash)},
             {QStringLiteral("找零"), cash > 0.005 ? QVariant(p.value(QStringLiteral("FZeroMoney")).toDouble()) : QVariant()},
             {QStringLiteral("卡内余额"), member ? QVariant(p.value(QStringLiteral("FBalance")).toDouble()) : QVariant()}}));
    }
    return d;
}

bool PosReceipt::afterSale(const QString& billID, QWidget* parent)
{
    return CounterReceipt::afterSave(ReceiptSettings::kSaleWindow, DefaultTemplates::kReceiptName, data(billID), parent);
}
