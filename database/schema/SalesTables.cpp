/*
 * Declares the wholesale side: sales, sales returns and receipts, each a header keyed by FBillID
 * with lines keyed by FBillID and FListID. Receipt lines name the bill they settle, and the sales
 * effects keep each sales line's FReturnAmount and each bill's FPayMoney from the lines that quote
 * them.
 */
#include "database/Schema.h"

using namespace col;

// Wholesale sales and returns to members, and the receipts that settle them.
void declareSalesTables(Schema& s)
{
    // Each header is the common bill columns followed by the member and the settled money.
    auto header = [](const QList<ColumnDef>& extra) { return billHeader() + extra; };

    // The date index carries the key and the line index what a stock movement needs, so
    // that reading a period's movements touches the indexes only.
    s.add({"S_SellMain", header({key("FClientID"), real("FPayMoney", "0")}), {"FBillID"},
           {{{"FBillCode"}, true}, {{"FBillDate", "FBillID"}, false}, {{"FClientID"}, false}}});
    // FCostPrice is stored per line, so the business overview takes the cost of sales from the
    // price recorded on the line rather than the goods' present cost.
    s.add({"S_SellList",
           goodsLine() + QList<ColumnDef>{real("FCostPrice", "0"), real("FReturnAmount", "0"), text("FRemark", 200),
                                          text("FPriceFrom", 100)},
           {"FBillID", "FListID"}, {{{"FGoodsID"}, false}, {{"FBillID", "FGoodsID", "FStockID", "FAmount"}, false}}});

    s.add({"S_ReturnMain", header({key("FClientID"), real("FPayMoney", "0")}), {"FBillID"},
           {{{"FBillCode"}, true}, {{"FBillDate", "FBillID"}, false}, {{"FClientID"}, false}}});
    // Return lines quote the sold line by FSellBillID and FSellListID; that pair is indexed so the
    // lines quoting one sales line are found from the index.
    s.add({"S_ReturnList",
           goodsLine() + QList<ColumnDef>{real("FCostPrice", "0"), key("FSellBillID"), integer("FSellListID"), text("FSellBillCode", 20),
                                          text("FRemark", 200)},
           {"FBillID", "FListID"}, {{{"FSellBillID", "FSellListID"}, false}, {{"FGoodsID"}, false}, {{"FBillID", "FGoodsID", "FStockID", "FAmount"}, false}}});

    // The header FPayType 预收款 marks advance receipts, which the business overview totals apart
    // from settlements.
    s.add({"S_AccountPay",
           header({key("FClientID"), text("FPayType", 50), key("FBankID"), real("FPayMoney", "0")}), {"FBillID"},
           {{{"FBillCode"}, true}, {{"FBillDate"}, false}, {{"FClientID"}, false}}});
    // FBillType chooses among 批发销售, 批发退货, 预收款 and 结算单 which table FSellBillID refers to; the recv_
    // effects add FPayMent to that bill's FPayMoney, negated for returns and advances.
    s.add({"S_AccountPayList",
           {key("FBillID"), integer("FListID"), text("FBillType", 20), key("FSellBillID"), text("FSellBillCode", 20),
            date("FSellBillDate"), real("FAllMoney", "0"), real("FPayMoney", "0"), real("FUnPayMoney", "0"),
            real("FPayMent", "0"), real("FDisMoney", "0"), real("FRealMoney", "0"), text("FRemark", 200)},
           {"FBillID", "FListID"}, {{{"FSellBillID"}, false}}});
}
