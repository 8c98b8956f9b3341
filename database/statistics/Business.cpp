/*
 * Builds the business overview for a period. sp_S_Business runs one aggregate query per group of
 * figures through Figures, which appends the period filter and gathers every named figure into the
 * single row returned. Stock quantities come from StockLedger's movements, end-of-period stock
 * from C_StockMain less later movements, and payables and receivables from UnPay's bill sources.
 * dailyTakings separately totals counter, wholesale and settlement takings per day, with a zero
 * row for each day of the period.
 */
#include "database/statistics/StatisticsProcedures.h"

#include "database/StockLedger.h"
#include "database/UnPay.h"

#include <QHash>
#include <QMap>
#include <QSqlRecord>

// The business overview: one row of figures over the period, each computed as
// docs/statistics.md lists them.
namespace {
// The shop's built-in cash account; every other account counts as "other".
const QString kCash = QStringLiteral("(COALESCE(%1,'') IN ('','001'))");

// Runs period-filtered aggregate queries and collects figures as parallel name and value lists;
// the result is one row whose columns follow the order of the set calls.
class Figures {
public:
    Figures(Database& db, const StatQuery& q) : m_db(db), m_q(q) {}
    // The columns of `sql`'s one row, the period on `dateColumn` appended to its WHERE.
    QList<double> sums(QString sql, const QString& dateColumn, Params params = {})
    {
        // Every query passed in already has a WHERE, so the appended clause follows it; the copy
        // of params goes to Stat::period too, keeping earlier bound values such as an FType ahead
        // of the period's.
        sql += Stat::period(dateColumn, m_q, params);
        QList<double> out;
        QSqlQuery r = m_db.exec(sql, params);
        // Only the first row is read; with no row the list stays empty and a caller's value(i)
        // yields 0, and a NULL SUM converts to 0 as well.
        if (r.next())
            for (int i = 0; i < r.record().count(); ++i) out << r.value(i).toDouble();
        return out;
    }
    double sum(const QString& sql, const QString& dateColumn, const Params& params = {})
    {
        // value(0) turns an empty result into 0.
        return sums(sql, dateColumn, params).value(0);
    }
    void set(const QString& field, double value)
    {
        // Names are not checked for repeats: a repeated name adds a second column and get returns
        // the first.
        m_fields << field;
        m_values << value;
    }
    // An unset name gives indexOf −1, value(−1) an invalid QVariant, and so 0.
    double get(const QString& field) const { return m_values.value(m_fields.indexOf(field)).toDouble(); }
    // m_fields are the column names and m_values the cells of the one row.
    ProcedureRows rows() const { return {m_fields, {m_values}}; }

private:
    Database& m_db;
    const StatQuery& m_q;
    QStringList m_fields;
    QVariantList m_values;
};

// Bills of a side dated in the period (prepayments and opening payables apart): their
// totals and what is open of them now, both as UnPay counts them.
QPair<double, double> billedAndOpen(Figures& f, UnPay::Side s)
{
    // For each source, all gains sign × total and open gains sign × (total − paid): a source with
    // sign −1, total 100 and paid 40 adds −100 to all and −60 to open.
    const UnPay::SideDef& side = UnPay::side(s);
    double all = 0, open = 0;
    for (const UnPay::Source& src : side.sources) {
        // Sources kept in the side's own header table, and sources whose date is the literal '',
        // are skipped, so neither enters the figures.
        if (src.table == side.header || src.date == QLatin1String("''")) continue;
        QString sql = QStringLiteral("SELECT SUM(%1*COALESCE(%2,0)), SUM(%1*(COALESCE(%2,0)-COALESCE(%3,0))) FROM %4 A WHERE 1=1")
                          .arg(QString::number(src.sign), src.all, src.paid, src.table);
        // A source's own condition is added before the period clause that sums appends.
        if (!src.condition.isEmpty()) sql += QStringLiteral(" AND ") + src.condition;
        const QList<double> v = f.sums(sql, src.date);
        all += v.value(0);
        open += v.value(1);
    }
    return {all, open};
}
} // namespace

// Figures are set in the order the result's columns appear; pos, sell and sret are kept and reused
// for the profit figures at the end.
ProcedureRows sp_S_Business(Database& db, const StatQuery& q)
{
    Figures f(db, q);
    QList<double> v;

    // 维修情况: repair orders of the period and their dispatch.
    v = f.sums("SELECT COUNT(*), SUM(H.FAllMoney) FROM WX_ServiceMain H WHERE 1=1", "H.FBillDate");
    f.set("FWXBillNum", v.value(0));
    f.set("FWXMoney", v.value(1));
    v = f.sums("SELECT SUM(L.FAmount), SUM(L.FAllMoney) FROM WX_ServiceMain H JOIN WX_ServiceItem L ON L.FBillID = H.FBillID WHERE 1=1",
               "H.FBillDate");
    f.set("FWXItemAmount", v.value(0));
    f.set("FWXItemMoney", v.value(1));
    v = f.sums("SELECT SUM(L.FAmount), SUM(L.FAllMoney) FROM WX_ServiceMain H JOIN WX_ServiceGoods L ON L.FBillID = H.FBillID WHERE 1=1",
               "H.FBillDate");
    f.set("FWXGoodsAmount", v.value(0));
    f.set("FWXGoodsMoney", v.value(1));
    f.set("FWXChargeMoney", f.sum("SELECT SUM(L.FAllMoney) FROM WX_ServiceMain H JOIN WX_ServiceCharge L ON L.FBillID = H.FBillID WHERE 1=1",
                                  "H.FBillDate"));
    // Dispatch rows are counted by their repair order's date, as WX_SendList has no date column.
    v = f.sums("SELECT COUNT(*), SUM(S.FAmount), SUM(S.FAllMoney) FROM WX_SendList S JOIN WX_ServiceMain H ON H.FBillID = S.FWXBillID WHERE 1=1",
               "H.FBillDate");
    f.set("FPGNum", v.value(0));
    f.set("FPGAmount", v.value(1));
    f.set("FPGMoney", v.value(2));

    // 采购情况 and 销售情况: bills of the period, quantities and money from their lines.
    auto bills = [&](const QString& header, const QString& lines, const QString& prefix, const QString& stem) {
        // Returns the header count, then line quantity, line money and quantity × stem; the stem
        // is FCostPrice for sales, giving cost at sale, and the literal 0 for purchases. The count
        // comes from headers alone, so a bill without lines still counts.
        const double n = f.sum(QStringLiteral("SELECT COUNT(*) FROM %1 H WHERE 1=1").arg(header), "H.FBillDate");
        const QList<double> s = f.sums(QStringLiteral("SELECT SUM(L.FAmount), SUM(L.FAllMoney), SUM(L.FAmount*COALESCE(%3,0))"
                                                      " FROM %1 H JOIN %2 L ON L.FBillID = H.FBillID WHERE 1=1")
                                           .arg(header, lines, stem),
                                       "H.FBillDate");
        return QList<double>{n, s.value(0), s.value(1), s.value(2)};
    };
    QList<double> buy = bills("B_BuyMain", "B_BuyList", "FBuy", "0");
    QList<double> bret = bills("B_ReturnMain", "B_ReturnList", "FBReturn", "0");
    f.set("FBuyBillNum", buy[0]);
    f.set("FBuyAmount", buy[1]);
    f.set("FBuyMoney", buy[2]);
    f.set("FBReturnBillNum", bret[0]);
    f.set("FBReturnAmount", bret[1]);
    f.set("FBReturnMoney", bret[2]);
    // Counter and wholesale sales are added together into the FSell figures.
    const QList<double> pos = bills("S_PosMain", "S_PosList", "FSell", "L.FCostPrice");
    const QList<double> sell = bills("S_SellMain", "S_SellList", "FSell", "L.FCostPrice");
    const QList<double> sret = bills("S_ReturnMain", "S_ReturnList", "FSReturn", "L.FCostPrice");
    f.set("FSellBillNum", pos[0] + sell[0]);
    f.set("FSellAmount", pos[1] + sell[1]);
    f.set("FSellMoney", pos[2] + sell[2]);
    // What customers saved on the list prices: the counter's whole-bill discount included.
    const double posList = f.sum("SELECT SUM(L.FPrice*L.FAmount) FROM S_PosMain H JOIN S_PosList L ON L.FBillID = H.FBillID WHERE 1=1",
                                 "H.FBillDate");
    const double posDue = f.sum("SELECT SUM(H.FAllMoney) FROM S_PosMain H WHERE 1=1", "H.FBillDate");
    const double sellSaving = f.sum(
        "SELECT SUM(L.FPrice*L.FAmount-COALESCE(L.FAllMoney,0)) FROM S_SellMain H JOIN S_SellList L ON L.FBillID = H.FBillID WHERE 1=1",
        "H.FBillDate");
    // Counter lines at list price totalling 100 on bills that come to 90, plus wholesale lines
    // listed at 50 sold for 45, give FSaleSaving 10 + 5 = 15.
    f.set("FSaleSaving", posList - posDue + sellSaving);
    f.set("FSReturnBillNum", sret[0]);
    f.set("FSReturnAmount", sret[1]);
    f.set("FSReturnMoney", sret[2]);

    // 调拨情况 and 损溢情况: the stock ledger of the period, by kind of movement.
    QHash<QString, double> moved;
    {
        Params params;
        // The lambda supplies each ledger branch's date filter and pushes that branch's two bound
        // values, keeping params in step with the placeholders.
        const QString ledger = StockLedger::sql([&](const StockLedger::Branch& b) {
            // The upper bound is the day after q.to, compared with <, so bills stamped at any time
            // on the last day count.
            params << Stat::day(q.from) << Stat::day(q.to.addDays(1));
            return QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(b.date);
        });
        // Movements are summed by FBillType, the name StockLedger::billType gives each effect.
        QSqlQuery r = db.exec(QStringLiteral("SELECT FBillType, SUM(FAmount) FROM (%1) L GROUP BY FBillType").arg(ledger), params);
        while (r.next()) moved[r.value(0).toString()] = r.value(1).toDouble();
    }
    f.set("FMoveBillNum", f.sum("SELECT COUNT(*) FROM C_StockMoveMain H WHERE 1=1", "H.FBillDate"));
    f.set("FMoveInAmount", moved.value(StockLedger::billType("move_in_stock")));
    // Outgoing transfers come out of the ledger as negative quantities, so the figure is negated
    // to read positive.
    f.set("FMoveOutAmount", -moved.value(StockLedger::billType("move_out_stock")));
    auto loss = [&](const QString& type) {
        // The FType value is bound first, matching its placeholder ahead of the period's.
        const double n = f.sum("SELECT COUNT(*) FROM C_StockLoseMain H WHERE H.FType = ?", "H.FBillDate", {type});
        const double money = f.sum("SELECT SUM(L.FAllMoney) FROM C_StockLoseMain H JOIN C_StockLoseList L ON L.FBillID = H.FBillID"
                                   " WHERE H.FType = ?",
                                   "H.FBillDate", {type});
        return QPair<double, double>{n, money};
    };
    const auto lose = loss(QStringLiteral("报损")), spill = loss(QStringLiteral("报溢"));
    f.set("FLoseBillNum", lose.first);
    // Losses are likewise negative in the ledger and negated here.
    f.set("FLoseAmount", -moved.value(StockLedger::billType("lose_stock")));
    f.set("FLoseMoney", lose.second);
    f.set("FSpillBillNum", spill.first);
    f.set("FSpillAmount", moved.value(StockLedger::billType("over_stock")));
    f.set("FSpillMoney", spill.second);

    // 库存情况: the stock at the end of the period (the kept stock less the later movements),
    // valued at each goods item's cost price.
    {
        // held starts as today's kept stock per goods, summed over all of the goods' C_StockMain
        // rows.
        QHash<QString, double> held;
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT FGoodsID, SUM(FAmount) FROM C_StockMain GROUP BY FGoodsID")))
            held[r.value(0).toString()] += r.value(1).toDouble();
        Params params;
        const QString later = StockLedger::sql([&](const StockLedger::Branch& b) {
            params << Stat::day(q.to.addDays(1));
            return QStringLiteral(" AND %1 >= ?").arg(b.date);
        });
        // Subtracting movements dated after the period rolls stock back: 10 held now after a later
        // sale of 3 (−3 in the ledger) gives 10 − (−3) = 13 at the period's end.
        QSqlQuery r = db.exec(QStringLiteral("SELECT FGoodsID, SUM(FAmount) FROM (%1) L GROUP BY FGoodsID").arg(later), params);
        while (r.next()) held[r.value(0).toString()] -= r.value(1).toDouble();
        QHash<QString, double> cost;
        // Only goods with FProperty = 1 get a price; other goods still count in FStockAmount but
        // add nothing to FStockMoney, since cost.value gives 0 for a missing key.
        for (const QSqlRecord& c : db.rows(QStringLiteral("SELECT FGoodsID, FCostPrice FROM Bs_GoodsInfo WHERE FProperty = 1")))
            cost.insert(c.value(0).toString(), c.value(1).toDouble());
        double amount = 0, money = 0;
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            amount += it.value();
            money += it.value() * cost.value(it.key());
        }
        f.set("FStockAmount", amount);
        f.set("FStockMoney", money);
    }

    // 收付款情况, the provider side then the member side.
    const auto payable = billedAndOpen(f, UnPay::Side::Purchase);
    // Lines of 预付款 headers are left out; prepayments are totalled separately as FYPayMoney.
    v = f.sums("SELECT SUM(L.FRealMoney), SUM(L.FDisMoney) FROM B_AccountPay H JOIN B_AccountPayList L ON L.FBillID = H.FBillID"
               " WHERE COALESCE(H.FPayType,'') <> '预付款'",
               "H.FBillDate");
    f.set("FBAllMoney", payable.first);
    f.set("FBPayMoney", v.value(0));
    f.set("FBDisMoney", v.value(1));
    // Open is measured now, with every payment made so far, not as at the end of the period.
    f.set("FBUnMoney", payable.second);
    const auto receivable = billedAndOpen(f, UnPay::Side::Sales);
    v = f.sums("SELECT SUM(L.FRealMoney), SUM(L.FDisMoney) FROM S_AccountPay H JOIN S_AccountPayList L ON L.FBillID = H.FBillID"
               " WHERE COALESCE(H.FPayType,'') <> '预收款'",
               "H.FBillDate");
    f.set("FSAllMoney", receivable.first);
    f.set("FSPayMoney", v.value(0));
    f.set("FSDisMoney", v.value(1));
    f.set("FSUnMoney", receivable.second);
    // Counter takings split by account: cash less FZeroMoney counts as cash when FBankID matches
    // kCash, otherwise as other.
    v = f.sums(QStringLiteral("SELECT SUM(H.FCardMoney),"
                              " SUM(CASE WHEN %1 THEN COALESCE(H.FCashMoney,0)-COALESCE(H.FZeroMoney,0) ELSE 0 END),"
                              " SUM(CASE WHEN %1 THEN 0 ELSE COALESCE(H.FCashMoney,0)-COALESCE(H.FZeroMoney,0) END)"
                              " FROM S_PosMain H WHERE 1=1")
                   .arg(kCash.arg("H.FBankID")),
               "H.FBillDate");
    f.set("FSCardMoney", v.value(0));
    f.set("FSCashMoney", v.value(1));
    f.set("FSOtherMoney", v.value(2));
    f.set("FVoucherMoney", f.sum("SELECT SUM(H.FVoucherMoney) FROM S_PosMain H WHERE 1=1", "H.FBillDate"));
    f.set("FBPayBillNum", f.sum("SELECT COUNT(*) FROM B_AccountPay H WHERE 1=1", "H.FBillDate"));
    f.set("FSPayBillNum", f.sum("SELECT COUNT(*) FROM S_AccountPay H WHERE 1=1", "H.FBillDate"));
    // Same split for S_ClientMoney bills.
    v = f.sums(QStringLiteral("SELECT SUM(H.FAllMoney),"
                              " SUM(CASE WHEN %1 THEN COALESCE(H.FCashMoney,0)-COALESCE(H.FZeroMoney,0) ELSE 0 END),"
                              " SUM(CASE WHEN %1 THEN 0 ELSE COALESCE(H.FCashMoney,0)-COALESCE(H.FZeroMoney,0) END)"
                              " FROM S_ClientMoney H WHERE 1=1")
                   .arg(kCash.arg("H.FBankID")),
               "H.FBillDate");
    f.set("FCardInMoney", v.value(0));
    f.set("FCashInMoney", v.value(1));
    f.set("FOtherInMoney", v.value(2));
    f.set("FYPayMoney", f.sum("SELECT SUM(H.FAllMoney) FROM B_AccountPay H WHERE H.FPayType = '预付款'", "H.FBillDate"));
    f.set("FYRecMoney", f.sum("SELECT SUM(H.FAllMoney) FROM S_AccountPay H WHERE H.FPayType = '预收款'", "H.FBillDate"));
    // Other income and spending are filtered on their FDate column.
    f.set("FOtherIn", f.sum("SELECT SUM(H.FItemMoney) FROM Bs_OtherIn H WHERE 1=1", "H.FDate"));
    f.set("FOtherOut", f.sum("SELECT SUM(H.FItemMoney) FROM Bs_OtherOut H WHERE 1=1", "H.FDate"));

    // 财务分析: goods sold (counter and wholesale, net of returns) against their cost at sale.
    const double netSales = pos[2] + sell[2] - sret[2];
    // Net sales 1000 and cost 800 give FGainMoney 200 and FGainDiscount 100 × Stat::ratio(200,
    // 1000).
    const double cost = pos[3] + sell[3] - sret[3];
    f.set("FCostMoney", cost);
    f.set("FGainMoney", netSales - cost);
    f.set("FGainDiscount", 100.0 * Stat::ratio(netSales - cost, netSales));
    return f.rows();
}

// One row per day from q.from to q.to with that day's counter, wholesale and type "A" settlement
// takings; an invalid q.from yields no rows.
ProcedureRows dailyTakings(Database& db, const StatQuery& q)
{
    Params params;
    // Every branch binds the same two values, so the order in which the four branch calls run does
    // not affect params.
    auto branch = [&](const QString& column, const QString& table, const QString& sign, const QString& condition) {
        params << Stat::day(q.from) << Stat::day(q.to.addDays(1));
        return QStringLiteral("SELECT H.FBillDate AS FDay, '%1' AS FKind, %2*COALESCE(H.FAllMoney,0) AS FMoney FROM %3 H"
                              " WHERE H.FBillDate >= ? AND H.FBillDate < ? %4")
            .arg(column, sign, table, condition);
    };
    // FKind carries the target column's name; returns enter FSellMoney with sign −1, so sales of
    // 200 and returns of 30 on one day give 170.
    const QString sql = QStringLiteral("SELECT T.FDay AS FDay, T.FKind AS FKind, SUM(T.FMoney) FROM (%1 UNION ALL %2 UNION ALL %3 UNION ALL %4) T"
                                       " GROUP BY T.FDay, T.FKind ORDER BY T.FDay")
                            .arg(branch("FPosMoney", "S_PosMain", "1", {}), branch("FSellMoney", "S_SellMain", "1", {}),
                                 branch("FSellMoney", "S_ReturnMain", "(-1)", {}),
                                 branch("FFootMoney", "WX_FootMain", "1", QStringLiteral("AND H.FBillType = 'A'")));
    QMap<QString, QVariantList> days;
    const QStringList fields = {"FDay", "FPosMoney", "FSellMoney", "FFootMoney"};
    // Every day is filled with zeros first, so days without bills still appear.
    for (QDate d = q.from; d.isValid() && d <= q.to; d = d.addDays(1))
        days.insert(Stat::day(d), QVariantList{Stat::day(d), 0.0, 0.0, 0.0});
    QSqlQuery r = db.exec(sql, params);
    while (r.next()) {
        // The date is cut to its first ten characters to match the day keys.
        const QString day = r.value(0).toString().left(10);
        auto it = days.find(day);
        // Days that match no key are skipped.
        if (it == days.end()) continue;
        const int i = fields.indexOf(r.value(1).toString());
        // i > 0 keeps FDay from being overwritten and drops unknown kinds, whose indexOf is −1.
        if (i > 0) (*it)[i] = (*it)[i].toDouble() + r.value(2).toDouble();
    }
    // QMap keeps its keys sorted, so the rows come out in day-key order.
    return {fields, days.values()};
}
