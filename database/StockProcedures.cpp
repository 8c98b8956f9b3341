#include "database/StockProcedures.h"

#include <QSet>

#include "database/StockLedger.h"

#include <QHash>
#include <QMap>
#include <algorithm>

namespace {
// A ledger branch without the goods check every stock effect carries (Effects::stockMove),
// for a caller whose join with Bs_GoodsInfo keeps only goods that keep stock. Should the
// check read otherwise, it stays in place: slower, the same rows.
QString withoutGoodsCheck(QString select)
{
    static const QString check =
        QStringLiteral("EXISTS(SELECT 1 FROM Bs_GoodsInfo G WHERE G.FGoodsID=S.FGoodsID AND G.FProperty=1)");
    return select.replace(check, QStringLiteral("1=1"));
}
} // namespace

QString stockGoodsLedgerSql(const std::function<QString(const StockLedger::Branch&)>& filter)
{
    QStringList parts;
    for (const StockLedger::Branch& b : StockLedger::branches()) parts << withoutGoodsCheck(b.select) + (filter ? filter(b) : QString());
    return parts.join(QStringLiteral(" UNION ALL "));
}

namespace {
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The ledger of one goods item (and warehouse) from `fromDay` up to, not including, `toDay`
// (either may be empty).
QString ledger(const QString& goodsID, const QString& stockID, const QString& fromDay, const QString& toDay, Params& params)
{
    return StockLedger::sql([&](const StockLedger::Branch& b) {
        QString f;
        if (!goodsID.isEmpty()) {
            f += QStringLiteral(" AND %1 = ?").arg(b.goods);
            params << goodsID;
        }
        if (!stockID.isEmpty()) {
            f += QStringLiteral(" AND %1 = ?").arg(b.stock);
            params << stockID;
        }
        if (!fromDay.isEmpty()) {
            f += QStringLiteral(" AND %1 >= ?").arg(b.date);
            params << fromDay;
        }
        if (!toDay.isEmpty()) {
            f += QStringLiteral(" AND %1 < ?").arg(b.date);
            params << toDay;
        }
        return f;
    });
}
} // namespace

double stockBefore(Database& db, const QString& goodsID, const QString& stockID, const QDate& from)
{
    Params params;
    const QString sql = ledger(goodsID, stockID, {}, day(from), params);
    return db.scalar(QStringLiteral("SELECT COALESCE(SUM(FAmount),0) FROM (%1) L").arg(sql), params).toDouble();
}

ProcedureRows Sp_C_StockList(Database& db, const StockListFilter& filter)
{
    ProcedureRows out;
    out.fields = {"FBillType", "FBillDate", "FBillCode", "FInAmount", "FOutAmount", "FStockAmount"};
    if (!filter.from.isValid() || !filter.to.isValid() || filter.from > filter.to || filter.goodsID.isEmpty()) return out;
    double stock = stockBefore(db, filter.goodsID, filter.stockID, filter.from);
    out.rows << QVariantList{QStringLiteral("期初结存"), day(filter.from), QString(), 0.0, 0.0, stock};
    Params params;
    const QString sql = ledger(filter.goodsID, filter.stockID, day(filter.from), day(filter.to.addDays(1)), params);
    QSqlQuery q = db.exec(QStringLiteral("SELECT FBillType, FBillDate, FBillCode, FAmount FROM (%1) L"
                                         " ORDER BY FBillDate, FMakeTime, FBillID, FListID, FAmount")
                              .arg(sql),
                          params);
    while (q.next()) {
        const double qty = q.value(3).toDouble();
        stock += qty;
        out.rows << QVariantList{q.value(0), q.value(1).toString().left(10), q.value(2), qty > 0 ? qty : 0.0,
                                 qty < 0 ? -qty : 0.0, stock};
    }
    return out;
}

ProcedureRows Sp_C_StockMoney(Database& db, const StockMoneyFilter& filter)
{
    ProcedureRows out;
    out.fields = {"FMonth", "FStockID", "FStockName", "FStockAmount", "FStockMoney"};
    if (!filter.fromMonth.isValid() || !filter.toMonth.isValid()) return out;
    const QDate first(filter.fromMonth.year(), filter.fromMonth.month(), 1);
    const QDate last(filter.toMonth.year(), filter.toMonth.month(), 1);
    if (first > last) return out;

    // Goods valued at their current cost price; goods that keep no stock are worth nothing.
    const QString cost = QStringLiteral("(CASE WHEN G.FProperty = 1 THEN COALESCE(G.FCostPrice,0) ELSE 0 END)");
    struct Sum {
        double amount = 0, money = 0;
    };
    // The kept stock is the stock now, per warehouse with its value.
    QMap<QString, Sum> held;
    {
        Params p;
        QString now = QStringLiteral("SELECT COALESCE(S.FStockID,''), SUM(S.FAmount), SUM(S.FAmount * %1) FROM C_StockMain S"
                                     " LEFT JOIN Bs_GoodsInfo G ON G.FGoodsID = S.FGoodsID")
                          .arg(cost);
        if (!filter.stockID.isEmpty()) {
            now += QStringLiteral(" WHERE S.FStockID = ?");
            p << filter.stockID;
        }
        QSqlQuery q = db.exec(now + QStringLiteral(" GROUP BY COALESCE(S.FStockID,'')"), p);
        while (q.next()) held[q.value(0).toString()] = {q.value(1).toDouble(), q.value(2).toDouble()};
    }
    // The movements since the first month per warehouse and month, as the database keeps
    // them; goods that keep no stock move none (the inner join).
    struct Move {
        QString stock, month;
        Sum sum;
    };
    QList<Move> moves;
    {
        Params p{first.toString(QStringLiteral("yyyy-MM"))};
        QString sql = QStringLiteral("SELECT K.FStockID, K.FMonth, SUM(K.FAmount), SUM(K.FAmount * COALESCE(G.FCostPrice,0))"
                                     " FROM C_StockMonth K JOIN Bs_GoodsInfo G ON G.FGoodsID = K.FGoodsID AND G.FProperty = 1"
                                     " WHERE K.FMonth >= ?");
        if (!filter.stockID.isEmpty()) {
            sql += QStringLiteral(" AND K.FStockID = ?");
            p << filter.stockID;
        }
        QSqlQuery q = db.exec(sql + QStringLiteral(" GROUP BY K.FStockID, K.FMonth"), p);
        while (q.next()) moves << Move{q.value(0).toString(), q.value(1).toString(), {q.value(2).toDouble(), q.value(3).toDouble()}};
    }
    // Latest first: they are taken back in that order.
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.month > b.month; });

    QHash<QString, QString> names;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT FStockID, FStockName FROM Bs_StockInfo")))
        names.insert(r.value(0).toString(), r.value(1).toString());

    QList<QList<QVariantList>> months; // latest first
    int next = 0;
    for (QDate m = last; m >= first; m = m.addMonths(-1)) {
        const QString month = m.toString(QStringLiteral("yyyy-MM"));
        for (; next < moves.size() && moves.at(next).month > month; ++next) {
            Sum& h = held[moves.at(next).stock];
            h.amount -= moves.at(next).sum.amount;
            h.money -= moves.at(next).sum.money;
        }
        QSet<QString> moved; // warehouses with a movement in this month or before it within the period
        for (int k = next; k < moves.size(); ++k) moved.insert(moves.at(k).stock);
        QList<QVariantList> rows;
        for (auto w = held.begin(); w != held.end(); ++w) {
            // A warehouse is listed once it holds stock or has moved goods by that month.
            if (qAbs(w.value().amount) < 1e-9 && !moved.contains(w.key())) continue;
            rows << QVariantList{month, w.key(), names.value(w.key()), w.value().amount, w.value().money};
        }
        std::sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) { return a.at(2).toString() < b.at(2).toString(); });
        months.prepend(rows);
    }
    for (const QList<QVariantList>& rows : months) out.rows << rows;
    return out;
}
