#include "purchasing/PurchaseKinds.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"

namespace {
BillKind common()
{
    BillKind k;
    k.lookups = {"qryGoodsInfo", "qryProvider", "qryUnit", "qryColour", "qryStock", "qryEmployee"};
    k.requiredHeader = {{"FProviderID", "供货商不能为空!"}};
    k.addDefaults = {{"FPayMoney", 0.0}};
    k.stockFields = "FStockID";
    k.priceField = "FBuyPrice";
    k.printTitleSql = "SELECT FProviderName AS 供应商 FROM Bs_ProviderInfo WHERE FProviderID=:FProviderID";
    return k;
}
} // namespace

QString PurchaseKinds::priceRises(BillSession& bill)
{
    QString collected;
    BillLineSet& lines = bill.lines();
    for (int r = 0; r < lines.lineCount(); ++r) {
        if (lines.isBlank(r)) continue;
        const QString last = DM->QueryValue(
            "select A.FPrice from B_BuyList A left join B_BuyMain B on A.FBillID=B.FBillID"
            " where A.FGoodsID=? and B.FBillDate<=? and B.FMakeTime<? and A.FBillID<>?"
            " order by B.FBillDate desc,B.FMakeTime desc LIMIT 1",
            {lines.value(r, "FGoodsID"), bill.header("FBillDate"), bill.header("FMakeTime"), bill.billID()});
        const double lastPrice = last.isEmpty() ? 0 : last.toDouble();
        const double price = lines.value(r, "FPrice").toDouble();
        if (lastPrice != 0 && lastPrice < price)
            collected += QStringLiteral("\r%1 上次进货价：%2 元   本次进货价：%3 元")
                             .arg(lines.value(r, "FGoodsName").toString(), QString::number(lastPrice, 'f', 2),
                                  QString::number(price, 'f', 2));
    }
    return collected;
}

BillKind PurchaseKinds::buy()
{
    BillKind k = common();
    k.caption = "采购单";
    k.title = "采 购 单";
    k.windowKey = "frmBuyMain";
    k.moduleID = "Buy001";
    k.openBillKind = "采购进货";
    k.headerTable = "B_BuyMain";
    k.lineTable = "B_BuyList";
    k.referenceChecks = {{"Select Count(*) From B_AccountPayList Where FBuyBillID=?", "该采购单已付款,不能修改/删除!"},
                         {"Select Count(*) From B_ReturnList Where FBuyBillID=?", "该采购单已有退货,不能修改/删除!"}};
    k.dateMessage = "收货日期不能为空!";
    k.editSign = "FAmount";
    k.deleteSign = "FAmount";
    k.saveSign = "-FAmount";
    k.defaultDiscount = true;
    k.sourceBillField = "FSellBillID";
    k.confirmSave = [](BillSession& bill) {
        const QString rises = priceRises(bill);
        return rises.isEmpty()
            || Prompt::ask(QStringLiteral("系统信息"),
                           QStringLiteral("以下商品进货价比上次高：\r") + rises + QStringLiteral("\r\r是否保存？"));
    };
    return k;
}

BillKind PurchaseKinds::buyReturn()
{
    BillKind k = common();
    k.caption = "采购退货";
    k.title = "采 购 退 货";
    k.windowKey = "frmBuyReturnMain";
    k.moduleID = "Buy002";
    k.openBillKind = "采购退货";
    k.headerTable = "B_ReturnMain";
    k.lineTable = "B_ReturnList";
    k.referenceChecks = {{"Select Count(*) From B_AccountPayList Where FBuyBillID=?", "该退货单已付款,不能修改/删除!"}};
    k.dateMessage = "退货日期不能为空!";
    k.editSign = "-FAmount";
    k.deleteSign = "-FAmount";
    k.saveSign = "FAmount";
    k.sourceBillField = "FBuyBillID";
    return k;
}
