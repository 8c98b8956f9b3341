#include "database/Schema.h"

using namespace col;

namespace {
QList<ColumnDef> billHeader()
{
    return {key("FBillID"), text("FBillCode", 20), date("FBillDate"), moment("FMakeTime"), text("FUserName", 100),
            real("FAllMoney", "0"), text("FRemark", 200)};
}

QList<ColumnDef> goodsLine()
{
    return {key("FBillID"), integer("FListID"), key("FGoodsID"), text("FGoodsCode", 20), text("FBarCode", 20),
            key("FUnitID"), key("FColourID"), key("FStockID"), real("FAmount", "0"), real("FPrice", "0"),
            real("FDiscount"), real("FAllMoney", "0"), real("FCostPrice", "0")};
}
} // namespace

// Wholesale sales and returns to members, and the receipts that settle them.
void declareSalesTables(Schema& s)
{
    auto header = [](const QList<ColumnDef>& extra) { return billHeader() + extra; };

    s.add({"S_SellMain", header({key("FClientID"), real("FPayMoney", "0")}), {"FBillID"},
           {{{"FBillCode"}, true}, {{"FBillDate"}, false}, {{"FClientID"}, false}}});
    s.add({"S_SellList", goodsLine() + QList<ColumnDef>{real("FReturnAmount", "0"), text("FRemark", 200)},
           {"FBillID", "FListID"}, {{{"FGoodsID"}, false}}});

    s.add({"S_ReturnMain", header({key("FClientID"), real("FPayMoney", "0")}), {"FBillID"},
           {{{"FBillCode"}, true}, {{"FBillDate"}, false}, {{"FClientID"}, false}}});
    s.add({"S_ReturnList",
           goodsLine() + QList<ColumnDef>{key("FSellBillID"), integer("FSellListID"), text("FSellBillCode", 20),
                                          text("FRemark", 200)},
           {"FBillID", "FListID"}, {{{"FSellBillID", "FSellListID"}, false}, {{"FGoodsID"}, false}}});

    s.add({"S_AccountPay",
           header({key("FClientID"), text("FPayType", 50), key("FBankID"), real("FPayMoney", "0")}), {"FBillID"},
           {{{"FBillCode"}, true}, {{"FBillDate"}, false}, {{"FClientID"}, false}}});
    s.add({"S_AccountPayList",
           {key("FBillID"), integer("FListID"), text("FBillType", 20), key("FSellBillID"), text("FSellBillCode", 20),
            date("FSellBillDate"), real("FAllMoney", "0"), real("FPayMoney", "0"), real("FUnPayMoney", "0"),
            real("FPayMent", "0"), real("FDisMoney", "0"), real("FRealMoney", "0"), text("FRemark", 200)},
           {"FBillID", "FListID"}, {{{"FSellBillID"}, false}}});
}
