#include "frontcounter/PosReceipt.h"

#include "frameworks/CounterReceipt.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReceiptSettings.h"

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
    return d;
}

bool PosReceipt::afterSale(const QString& billID, QWidget* parent)
{
    return CounterReceipt::afterSave(ReceiptSettings::kSaleWindow, DefaultTemplates::kReceiptName, data(billID), parent);
}
