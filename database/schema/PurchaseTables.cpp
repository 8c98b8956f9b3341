/*
 * Declares purchase bills, purchase returns and provider payments, each as a header keyed by
 * FBillID and lines keyed by FBillID plus FListID. Headers share the billHeader() columns and
 * lines the goodsLine() columns; the extra columns carry the provider, settled money and the links
 * between bills that the purchase and payment effects update.
 */
#include "database/Schema.h"

using namespace col;

void declarePurchaseTables(Schema& s)
{
    // Each header is the common bill columns with the table's own columns appended after them.
    auto header = [](const QList<ColumnDef>& extra) { return billHeader() + extra; };

    // The date index carries the key and the line index what a stock movement needs, so
    // that reading a period's movements touches the indexes only.
    s.add({"B_BuyMain", header({key("FProviderID"), real("FPayMoney", "0")}), {"FBillID"},
           {{{"FBillCode"}, true}, {{"FBillDate", "FBillID"}, false}, {{"FProviderID"}, false}}});
    // FReturnAmount is kept by the buy_returned effect, summing FAmount of the return lines that
    // name this line in FBuyBillID and FBuyListID.
    s.add({"B_BuyList",
           goodsLine() + QList<ColumnDef>{real("FReturnAmount", "0"), key("FSellBillID"), integer("FSellListID"),
                                          text("FRemark", 200)},
           {"FBillID", "FListID"}, {{{"FGoodsID"}, false}, {{"FBillID", "FGoodsID", "FStockID", "FAmount"}, false}}});

    s.add({"B_ReturnMain", header({key("FProviderID"), real("FPayMoney", "0")}), {"FBillID"},
           {{{"FBillCode"}, true}, {{"FBillDate", "FBillID"}, false}, {{"FProviderID"}, false}}});
    // The index on FBuyBillID and FBuyListID finds the return lines that quote one purchase line.
    s.add({"B_ReturnList",
           goodsLine() + QList<ColumnDef>{key("FBuyBillID"), integer("FBuyListID"), text("FBuyBillCode", 20),
                                          text("FRemark", 200)},
           {"FBillID", "FListID"}, {{{"FBuyBillID", "FBuyListID"}, false}, {{"FGoodsID"}, false}, {{"FBillID", "FGoodsID", "FStockID", "FAmount"}, false}}});

    // FPayType and FBankID record how the payment was made; FBillCode is unique as on every bill
    // header here.
    s.add({"B_AccountPay",
           header({key("FProviderID"), text("FPayType", 50), key("FBankID"), real("FPayMoney", "0")}), {"FBillID"},
           {{{"FBillCode"}, true}, {{"FBillDate"}, false}, {{"FProviderID"}, false}}});
    // FBillType says which kind of bill FBuyBillID names; the settledBy effects choose their
    // target table by it and add FPayMent into that bill's FPayMoney.
    s.add({"B_AccountPayList",
           {key("FBillID"), integer("FListID"), text("FBillType", 20), key("FBuyBillID"), text("FBuyBillCode", 20),
            date("FBuyBillDate"), real("FAllMoney", "0"), real("FPayMoney", "0"), real("FUnPayMoney", "0"),
            real("FPayMent", "0"), real("FDisMoney", "0"), real("FRealMoney", "0"), text("FRemark", 200)},
           {"FBillID", "FListID"}, {{{"FBuyBillID"}, false}}});
}
