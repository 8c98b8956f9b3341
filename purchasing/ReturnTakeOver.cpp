/*
 * Moves lines of a purchase bill into a purchase return being edited. purchaseLines reads one
 * purchase's lines, with goods, unit, colour and stock names, in line order. takeLine copies one
 * such row into the return's blank line. takeBill runs takeLine silently over every row and counts
 * how many were taken.
 */
#include "purchasing/ReturnTakeOver.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"

QList<QSqlRecord> ReturnTakeOver::purchaseLines(const QString& purchaseBillID)
{
    return DM->OpenSQL("select A.*,M.FBillCode,B.FGoodsName,B.FSpec,C.FChUnitName,D.FChColourName,E.FStockName"
                       " from B_BuyList A left join B_BuyMain M on A.FBillID=M.FBillID"
                       " left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID"
                       " left join Bs_Unit C on A.FUnitID=C.FUnitID"
                       " left join Bs_Colour D on A.FColourID=D.FColourID"
                       " left join Bs_StockInfo E on A.FStockID=E.FStockID"
                       " where A.FBillID=? order by A.FListID",
                       {purchaseBillID});
}

bool ReturnTakeOver::takeLine(BillSession& ret, const QSqlRecord& p, bool quiet)
{
    BillLineSet& lines = ret.lines();
    // What may still be returned; for example, 10 bought and 3 returned gives 7, which becomes the
    // return line's quantity.
    const double rest = p.value("FAmount").toDouble() - p.value("FReturnAmount").toDouble();
    if (rest <= 0) {
        if (!quiet) Prompt::info(QStringLiteral("该商品已经退货完毕！"));
        return false;
    }
    // A purchase line is identified by bill ID and list ID together. If the return already holds
    // it, the line is refused rather than taken twice.
    for (int r = 0; r < lines.lineCount(); ++r)
        if (lines.value(r, "FBuyBillID").toString() == p.value("FBillID").toString()
            && lines.value(r, "FBuyListID").toInt() == p.value("FListID").toInt()) {
            if (!quiet) Prompt::info(QStringLiteral("该商品已选择，不允许重复选择！"));
            return false;
        }
    const int row = lines.ensureBlankLine();
    lines.setValues(row, {{"FGoodsID", p.value("FGoodsID")},
                          {"FGoodsCode", p.value("FGoodsCode")},
                          {"FBarCode", p.value("FBarCode")},
                          {"FColourID", p.value("FColourID")},
                          {"FUnitID", p.value("FUnitID")},
                          {"FStockID", p.value("FStockID")},
                          {"FAmount", rest},
                          {"FPrice", p.value("FPrice")},
                          {"FDiscount", p.value("FDiscount")},
                          {"FBuyBillCode", p.value("FBillCode")},
                          {"FBuyBillID", p.value("FBillID")},
                          {"FBuyListID", p.value("FListID")}});
    // Leaves a fresh blank line after the filled one, so the next take-over has a row to fill.
    lines.ensureBlankLine();
    return true;
}

int ReturnTakeOver::takeBill(BillSession& ret, const QString& purchaseBillID)
{
    int taken = 0;
    for (const QSqlRecord& line : purchaseLines(purchaseBillID))
        if (takeLine(ret, line, true)) ++taken;
    return taken;
}
