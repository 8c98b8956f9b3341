/*
 * Derives the stock movement ledger SQL from the effect declarations. Each effect that targets
 * C_StockMain.FAmount and names a header table becomes one SELECT over its line table joined to
 * that header, with the amount signed by the effect's sign. sql() joins these branches with UNION
 * ALL, and billTypes labels each branch's rows by effect name.
 */
#include "database/StockLedger.h"

#include "database/Effects.h"


const QList<QPair<QString, QString>>& StockLedger::billTypes()
{
    static const QList<QPair<QString, QString>> list = {
        {"buy_stock", "采购进货"},      {"buyret_stock", "采购退货"}, {"init_stock", "初始化库存"},
        {"move_out_stock", "调拨出库"}, {"move_in_stock", "调拨入库"}, {"lose_stock", "报损"},
        {"over_stock", "报溢"},         {"check_stock", "仓库盘点"},
        {"sell_stock", "批发销售"},     {"sellret_stock", "批发退货"}, {"pos_stock", "会员销售"},
        {"wx_parts_stock", "维修单"},
    };
    return list;
}

QString StockLedger::billType(const QString& effectName)
{
    for (const auto& t : billTypes())
        if (t.first == effectName) return t.second;
    // An effect name with no entry in billTypes is shown as the name itself.
    return effectName;
}

namespace {
QString keyOf(const Effect& e, const QString& column)
{
    for (const auto& k : e.keys)
        if (k.first.compare(column, Qt::CaseInsensitive) == 0) return k.second;
    // A missing key becomes the SQL literal NULL, so that column reads NULL in the branch.
    return QStringLiteral("NULL");
}

// A declared name as an SQL literal; the names are ours, never typed by a user.
QString literal(const QString& text)
{
    QString t = text;
    // Quotes are doubled inside the literal: O'Brien becomes 'O''Brien'.
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
} // namespace

QList<StockLedger::Branch> StockLedger::branches()
{
    QList<Branch> out;
    for (const Effect& e : Effects::all()) {
        // Only stock-amount effects with a header qualify, because the SELECT reads the bill
        // number, date and time from the header H.
        if (e.target.compare(QLatin1String("C_StockMain"), Qt::CaseInsensitive) != 0
            || e.targetColumn.compare(QLatin1String("FAmount"), Qt::CaseInsensitive) != 0 || e.header.isEmpty())
            continue;
        Branch b;
        b.goods = keyOf(e, "FGoodsID");
        // COALESCE makes a row with no colour or warehouse read '', so an equality filter on ''
        // matches it.
        b.colour = QStringLiteral("COALESCE(%1,'')").arg(keyOf(e, "FColourID"));
        b.stock = QStringLiteral("COALESCE(%1,'')").arg(keyOf(e, "FStockID"));
        b.date = QStringLiteral("H.FBillDate");
        // S is the line table and H its header. FAmount is the sign times the effect's value: sign
        // -1 with a value of 2 gives -2. An empty condition becomes 1=1, so a filter's appended "
        // AND …" stays valid.
        b.select = QStringLiteral("SELECT %1 AS FBillType, H.FBillID AS FBillID, H.FBillCode AS FBillCode,"
                                  " H.FBillDate AS FBillDate, H.FMakeTime AS FMakeTime, S.FListID AS FListID,"
                                  " %2 AS FGoodsID, %3 AS FColourID, %4 AS FStockID, %5 * COALESCE(%6,0) AS FAmount"
                                  " FROM %7 S JOIN %8 H ON H.FBillID = S.FBillID WHERE (%9)")
                       .arg(literal(billType(e.name)), b.goods, b.colour, b.stock, QString::number(e.sign), e.value,
                            e.source, e.header, e.condition.isEmpty() ? QStringLiteral("1=1") : e.condition);
        out << b;
    }
    return out;
}

QString StockLedger::sql(const std::function<QString(const Branch&)>& filter)
{
    QStringList parts;
    // Without a filter the branches stay unfiltered; otherwise each branch gets its own filter
    // text, so its values are bound once per branch in union order.
    for (const Branch& b : branches()) parts << b.select + (filter ? filter(b) : QString());
    return parts.join(QStringLiteral("\nUNION ALL\n"));
}
