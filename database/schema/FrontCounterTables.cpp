/*
 * Declares the front-counter tables (sales with their goods lines and vouchers, member top-ups,
 * and count cards sold and used) and the promotion tables. Each `s.add` takes a table name, its
 * columns, its primary key and its indexes. Header tables with bill codes share `kHeaderIndexes`,
 * and line tables share the `(FBillID, FListID)` key. `S_SellTimeList` refers back to a bought
 * line in `S_TimeList` through `FTimeBillID` and `FTimeBillListID`. The `time_used` effect follows
 * that link to add each use to `FUseAmount`.
 */
#include "database/Schema.h"

using namespace col;

namespace {
// The date index carries the key: a period's bills are found in the index alone.
const QList<IndexDef> kHeaderIndexes = {{{"FBillCode"}, true}, {{"FBillDate", "FBillID"}, false}, {{"FClientID"}, false}};
// A line is identified by its bill and its line number, so two lines of one bill cannot share an
// `FListID`.
const QStringList kLineKey = {"FBillID", "FListID"};
} // namespace

// Front-counter sales, member top-ups and count cards (sold and used).
void declareFrontCounterTables(Schema& s)
{
    // A sale's `FCardMoney` is taken off the member's card, and `FAllMoney` and `FAllMark` add to
    // the member's totals, through the front-counter effects.
    s.add({"S_PosMain",
           billHeader() + QList<ColumnDef>{key("FClientID"), key("FStockID"), real("FDiscount", "100"),
                                           real("FCardMoney", "0"), real("FCashMoney", "0"), real("FZeroMoney", "0"),
                                           real("FPayMoney", "0"), key("FBankID"), integer("FMoneyMark", "0"),
                                           integer("FAllMark", "0"), real("FVoucherMoney", "0")},
           {"FBillID"}, kHeaderIndexes});
    // The four-column index holds the bill, goods, warehouse and amount together, so a query
    // needing only these can be answered from the index.
    s.add({"S_PosList",
           goodsLine() + QList<ColumnDef>{real("FCostPrice", "0"), text("FRemark", 200), text("FPriceFrom", 100)}, kLineKey,
           {{{"FGoodsID"}, false}, {{"FBillID", "FGoodsID", "FStockID", "FAmount"}, false}}});
    // Cash vouchers a sale was paid with: the voucher bill, face value, count and the amount
    // they covered (never more than the goods they may be spent on).
    s.add({"S_PosVoucher",
           {key("FBillID"), integer("FListID"), key("FCashBillID"), real("FMoney", "0"), real("FAmount", "0"),
            real("FAllMoney", "0"), text("FRemark", 200)},
           kLineKey, {{{"FCashBillID"}, false}}});

    // The nine columns keep their documented order; the bill ID closes the row and keys it.
    s.add({"S_ClientMoney",
           {date("FBillDate"), moment("FMakeTime"), text("FUserName", 100), key("FClientID"), key("FBankID"),
            real("FAllMoney", "0"), real("FCashMoney", "0"), real("FZeroMoney", "0"), text("FRemark", 200),
            key("FBillID")},
           {"FBillID"}, {{{"FBillDate"}, false}, {{"FClientID"}, false}}});

    // A count-card sale adds to the member's sales money and visit count only when `FAllMoney >
    // 0`.
    s.add({"S_TimeMain",
           {key("FBillID"), text("FBillCode", 20), date("FBillDate"), moment("FMakeTime"), text("FUserName", 100),
            key("FClientID"), real("FAllMoney", "0"), real("FPayMoney", "0"), real("FZeroMoney", "0"), key("FBankID"),
            text("FRemark", 200)},
           {"FBillID"}, kHeaderIndexes});
    // `FUseAmount` is kept by the database: each `S_SellTimeList` row adds its `FAmount` to the
    // line it names.
    s.add({"S_TimeList",
           {key("FBillID"), integer("FListID"), key("FGoodsID"), text("FGoodsCode", 20), key("FUnitID"),
            key("FColourID"), real("FAmount", "0"), real("FAllMoney", "0"), real("FUseAmount", "0"),
            text("FRemark", 200), text("FPriceFrom", 100)},
           kLineKey, {{{"FGoodsID"}, false}}});

    s.add({"S_SellTimeMain",
           {key("FBillID"), text("FBillCode", 20), date("FBillDate"), moment("FMakeTime"), text("FUserName", 100),
            key("FClientID"), text("FRemark", 200), real("FAllAmount", "0")},
           {"FBillID"}, kHeaderIndexes});
    // The index on the referenced bill and line finds every use taken from one bought line.
    s.add({"S_SellTimeList",
           {key("FBillID"), integer("FListID"), key("FGoodsID"), key("FUnitID"), key("FColourID"), key("FTimeBillID"),
            integer("FTimeBillListID"), real("FUnAmount", "0"), real("FAmount", "0"), flag("FSelect"),
            text("FRemark", 200)},
           kLineKey, {{{"FTimeBillID", "FTimeBillListID"}, false}}});
}

// Promotions, spending-band discounts and cash vouchers.
void declarePromotionTables(Schema& s)
{
    const QList<ColumnDef> period = {text("FName", 200), date("FFirstDate"), date("FEndDate")};
    // Every promotion header is the common bill columns, then the period, then the table's own
    // extras, with `FRemark` always last.
    auto header = [&](const QList<ColumnDef>& extra) {
        return QList<ColumnDef>{key("FBillID"), text("FBillCode", 20), date("FBillDate"), moment("FMakeTime"),
                                text("FUserName", 100)}
            + period + extra + QList<ColumnDef>{text("FRemark", 200)};
    };
    // Unlike `kHeaderIndexes`, the date index here does not carry the bill ID, and there is no
    // member index.
    const QList<IndexDef> indexes = {{{"FBillCode"}, true}, {{"FBillDate"}, false}};

    s.add({"S_SalesMain", header({flag("FIsAll"), real("FDiscount")}), {"FBillID"}, indexes});
    s.add({"S_SalesList",
           {key("FBillID"), integer("FListID"), key("FGoodsID"), text("FGoodsCode", 20), key("FUnitID"),
            key("FColourID"), text("FType", 20), real("FPrice", "0"), real("FDiscount"), real("FSalesPrice", "0"),
            text("FRemark", 200)},
           kLineKey, {{{"FGoodsID"}, false}}});

    s.add({"S_DiscountMain", header({}), {"FBillID"}, indexes});
    s.add({"S_DiscountList",
           {key("FBillID"), integer("FListID"), real("FFirstMoney"), real("FEndMoney"), real("FDiscount"),
            text("FRemark", 200)},
           kLineKey, {}});

    s.add({"S_CashMain", header({flag("FIsAll")}), {"FBillID"}, indexes});
    s.add({"S_CashGoods",
           {key("FBillID"), integer("FListID"), key("FGoodsID"), text("FGoodsCode", 20), key("FUnitID"),
            key("FColourID"), text("FRemark", 200)},
           kLineKey, {{{"FGoodsID"}, false}}});
    // The face values a cash-voucher bill issues, one per line.
    s.add({"S_CashMoney", {key("FBillID"), integer("FListID"), real("FMoney"), text("FRemark", 200)}, kLineKey, {}});
}
