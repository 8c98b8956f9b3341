#include "database/Effects.h"

// Stock moved by the four stock bills. Each counts only while its header exists; the
// header's own value (in force, loss or overflow) decides, so that flipping it re-applies
// the bill's lines.
void declareStockEffects(QList<Effect>& list)
{
    // Opening stock counts only while its bill is in force.
    list << Effects::stockMove("init_stock", "C_StockInitList", "C_StockInitMain", 1, "H.FAuditing = 1");

    // A transfer takes from the out-warehouse and adds to the in-warehouse.
    Effect out = Effects::stockMove("move_out_stock", "C_StockMoveList", "C_StockMoveMain", -1);
    out.keys = {{"FGoodsID", "S.FGoodsID"}, {"FColourID", "S.FColourID"}, {"FStockID", "S.FOutStockID"}};
    Effect in = Effects::stockMove("move_in_stock", "C_StockMoveList", "C_StockMoveMain", 1);
    in.keys = {{"FGoodsID", "S.FGoodsID"}, {"FColourID", "S.FColourID"}, {"FStockID", "S.FInStockID"}};
    list << out << in;

    // 报损 takes stock out, 报溢 adds it; a bill of neither type moves nothing.
    list << Effects::stockMove("lose_stock", "C_StockLoseList", "C_StockLoseMain", -1, QStringLiteral("H.FType = '报损'"))
         << Effects::stockMove("over_stock", "C_StockLoseList", "C_StockLoseMain", 1, QStringLiteral("H.FType = '报溢'"));

    // Stocktaking books its difference (counted − book) into the counted warehouse.
    list << Effects::stockMove("check_stock", "C_StockCheckList", "C_StockCheckMain", 1);
}
