/*
 * Declares the header and line tables of the four stock bills from one shared header and one
 * shared line column set, each bill appending its own columns. Headers are keyed by FBillID, lines
 * by FBillID and FListID. The stock effects read lines through their header, so the header columns
 * an effect condition tests are carried in the header's date index.
 */
#include "database/Schema.h"

using namespace col;

// The four stock bills: initial stock, transfer, loss and overflow, stocktaking.
void declareStockTables(Schema& s)
{
    // Shared by all four headers; the bill-specific columns are appended per table below.
    const QList<ColumnDef> header = {key("FBillID"), text("FBillCode", 20), date("FBillDate"), moment("FMakeTime"),
                                     text("FUserName", 100), real("FAllMoney", "0"), text("FRemark", 200)};
    // FStockID is not here because the transfer needs two warehouses instead of one; each table
    // adds its own.
    const QList<ColumnDef> line = {key("FBillID"), integer("FListID"), text("FBarCode", 20), key("FGoodsID"),
                                   text("FGoodsCode", 20), key("FUnitID"), key("FColourID"), real("FAmount", "0"),
                                   real("FPrice", "0"), real("FDiscount"), real("FAllMoney", "0"), text("FRemark", 200)};
    // The date index carries the key (and what decides whether a bill moves stock), the line
    // index what a stock movement needs: a period's movements are read from the indexes.
    auto headerIndexes = [](const QStringList& decides = {}) {
        // Deciding columns go after FBillDate and FBillID: for C_StockInitMain the index is
        // FBillDate, FBillID, FAuditing.
        return QList<IndexDef>{{{"FBillCode"}, true}, {QStringList{"FBillDate", "FBillID"} + decides, false}};
    };
    auto lineIndexes = [](const QStringList& stock = {"FStockID"}) {
        // The warehouse columns sit between FGoodsID and FAmount; a transfer line's index is
        // FBillID, FGoodsID, FOutStockID, FInStockID, FAmount, so both sides of the move come from
        // one index.
        return QList<IndexDef>{{{"FGoodsID"}, false}, {QStringList{"FBillID", "FGoodsID"} + stock + QStringList{"FAmount"}, false}};
    };

    // init_stock moves these lines only while the header's FAuditing is 1.
    s.add({"C_StockInitMain", header + QList<ColumnDef>{flag("FAuditing")}, {"FBillID"}, headerIndexes({"FAuditing"})});
    s.add({"C_StockInitList", line + QList<ColumnDef>{key("FStockID"), flag("FAuditing")}, {"FBillID", "FListID"}, lineIndexes()});
    s.add({"C_StockMoveMain", header + QList<ColumnDef>{key("FOutStockID"), key("FInStockID")}, {"FBillID"}, headerIndexes()});
    // Both warehouses are kept on each line as well as the header, and the move_out_stock and
    // move_in_stock effects key their stock rows from the line's own values.
    s.add({"C_StockMoveList", line + QList<ColumnDef>{key("FOutStockID"), key("FInStockID")}, {"FBillID", "FListID"},
           lineIndexes({"FOutStockID", "FInStockID"})});
    // Lines move stock only when the header FType is 报损 or 报溢; any other value moves nothing.
    s.add({"C_StockLoseMain", header + QList<ColumnDef>{text("FType", 20)}, {"FBillID"}, headerIndexes({"FType"})});
    s.add({"C_StockLoseList", line + QList<ColumnDef>{key("FStockID"), text("FType", 20)}, {"FBillID", "FListID"}, lineIndexes()});
    s.add({"C_StockCheckMain", header + QList<ColumnDef>{key("FStockID")}, {"FBillID"}, headerIndexes()});
    s.add({"C_StockCheckList",
           line + QList<ColumnDef>{key("FStockID"), real("FStockAmount", "0"), real("FCheckAmount", "0")},
           {"FBillID", "FListID"}, lineIndexes()});
}
