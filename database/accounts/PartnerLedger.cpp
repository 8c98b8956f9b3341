/*
 * Defines, per side, every kind of bill that moves a partner's balance, and reads the ledger from
 * them. side() lists each Source's figures as SQL over the header alias H. keptTotals() turns the
 * same expressions into effects that keep per-partner totals in the side's total table. balances()
 * subtracts the bills from the period's start onward from those totals to get the opening balance.
 * bills() and lines() each read the period in one UNION ALL, tagging every row with its source's
 * index in side().sources, so one change in side() reaches the totals, the balances and the detail
 * together.
 */
#include "database/accounts/PartnerLedger.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {
using Ledger::LineTable;
using Ledger::Source;

// Sets only the shown type and the header table; every other member is left as Source declares it.
Source source(const char* type, const char* header)
{
    Source s;
    s.billType = QString::fromUtf8(type);
    s.header = QString::fromUtf8(header);
    return s;
}

LineTable goods(const char* table) { return {QString::fromUtf8(table)}; }

// A payment or receipt bill: an advance counts its amount, any other its lines' settled
// amounts (which the open amounts of the settled bills are kept from).
Source settlement(const char* header, const char* lines, const char* advance, const char* shown)
{
    // billType is later set to `shown`. bills() uses typeText when it is set, so an advance
    // appears under the advance's own name.
    Source s = source("", header);
    const QString adv = QString::fromUtf8(advance);
    s.typeText = QStringLiteral("CASE WHEN H.FPayType='%1' THEN '%1' ELSE '%2' END").arg(adv, QString::fromUtf8(shown));
    s.billType = QString::fromUtf8(shown);
    // An advance of 500 counts the header's 500. Any other payment counts the sum of its lines'
    // FPayMent, the amounts they settled. The discount sums the lines' FDisMoney in either case.
    s.paid = QStringLiteral("CASE WHEN H.FPayType='%1' THEN coalesce(H.FAllMoney,0) ELSE coalesce((SELECT SUM(L.FPayMent)"
                            " FROM %2 L WHERE L.FBillID=H.FBillID),0) END")
                 .arg(adv, QString::fromUtf8(lines));
    s.discount = QStringLiteral("coalesce((SELECT SUM(L.FDisMoney) FROM %1 L WHERE L.FBillID=H.FBillID),0)").arg(QString::fromUtf8(lines));
    // A non-empty payLines makes keptTotals() split FPaid into an advance effect on the header and
    // an effect on these lines.
    s.payLines = QString::fromUtf8(lines);
    s.advance = adv;
    return s;
}

QString dayText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// An empty expression becomes a literal 0, so every branch of a union has the same columns.
QString orZero(const QString& e) { return e.isEmpty() ? QStringLiteral("0") : QStringLiteral("coalesce(%1,0)").arg(e); }

// " AND H.<partner>=? AND H.FBillDate>=? AND H.FBillDate<?" for one branch; `from` and `to`
// may be null (no bound).
QString branchWhere(const Ledger::SideDef& d, const Source& s, const QDate& from, const QDate& to, const QString& partnerID,
                    Params& params)
{
    // Starting with WHERE 1=1 lets each clause begin with AND. Parameters are pushed in text
    // order: partner, `from`, then the day after `to`.
    QString sql = QStringLiteral(" WHERE 1=1");
    if (!s.condition.isEmpty()) sql += QStringLiteral(" AND ") + s.condition;
    if (!partnerID.isEmpty()) {
        sql += QStringLiteral(" AND H.%1=?").arg(d.partnerColumn);
        params << partnerID;
    }
    if (from.isValid()) {
        sql += QStringLiteral(" AND H.FBillDate>=?");
        params << dayText(from);
    }
    if (to.isValid()) {
        sql += QStringLiteral(" AND H.FBillDate<?");
        params << dayText(to.addDays(1));
    }
    return sql;
}

// The rows of the branches' union in the order `orderBy` names (columns of alias X).
QList<QSqlRecord> unionRows(Database& db, const QStringList& branches, const QString& orderBy, const Params& params)
{
    return db.rows(QStringLiteral("SELECT * FROM (%1) X ORDER BY %2").arg(branches.join(QStringLiteral(" UNION ALL ")), orderBy),
                   params);
}
} // namespace

double Ledger::cents(double v)
{
    // std::round rounds halves away from zero: 0.125 gives 0.13 and −0.125 gives −0.13. −0.004
    // rounds to −0.0, which the next line turns into 0.
    const double r = std::round(v * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r; // no "-0.00"
}

const Ledger::SideDef& Ledger::side(Side s)
{
    // The list order sets each source's index, which bills() and lines() return as FSource and
    // accountList() looks up in d.sources.
    static const SideDef provider = [] {
        SideDef d{"Bs_ProviderInfo", "FProviderID", "FProviderCode", "FProviderName", "FProviderID", "B_ProviderTotal", {}};
        Source buy = source("采购进货", "B_BuyMain");
        buy.charge = "H.FAllMoney";
        buy.lines = {goods("B_BuyList")};
        Source ret = source("采购退货", "B_ReturnMain");
        ret.returned = "H.FAllMoney";
        ret.lines = {goods("B_ReturnList")};
        d.sources << buy << ret << settlement("B_AccountPay", "B_AccountPayList", "预付款", "付款单");
        return d;
    }();
    static const SideDef member = [] {
        SideDef d{"Bs_ClientInfo", "FClientID", "FClientCode", "FClientName", "FClientID", "S_ClientTotal", {}};
        Source topUp = source("会员充值", "S_ClientMoney");
        // A top-up shows its bill ID as its number and moves only the topped-up figure.
        topUp.code = "H.FBillID";
        topUp.toppedUp = "H.FAllMoney";
        Source sell = source("批发销售", "S_SellMain");
        sell.charge = "H.FAllMoney";
        sell.lines = {goods("S_SellList")};
        // Paid at the counter: all of it, the card part from the card money.
        Source pos = source("会员销售", "S_PosMain");
        pos.charge = "H.FAllMoney";
        // A counter sale of 80 with 30 from the card counts 50 as paid, leaving the 30 card part
        // against the member.
        pos.paid = "coalesce(H.FAllMoney,0)-coalesce(H.FCardMoney,0)";
        pos.lines = {goods("S_PosList")};
        Source time = source("计次卡销售", "S_TimeMain");
        time.charge = "H.FAllMoney";
        // Charged and paid by the same amount, a time-card sale leaves the balance unchanged. Its
        // lines have no price, discount or warehouse.
        time.paid = "H.FAllMoney";
        time.lines = {{"S_TimeList", "NULL", "NULL", "NULL"}};
        // The member owes the type A settlement; a type B settlement bills the same work a
        // second time and is listed without being owed again.
        Source foot = source("结算单", "WX_FootMain");
        foot.condition = "coalesce(H.FBillType,'')<>'B'";
        foot.charge = "H.FAllMoney";
        // The settlement's lines come from three tables: item lines (warehouse "NULL", which
        // lines() joins on ''), goods lines, and charge lines read from Bs_ChargeInfo.
        foot.lines = {goods("WX_FootItem"), {"WX_FootGoods"}, {"WX_FootCharge", "NULL", "NULL", "NULL", true}};
        foot.lines[0].stock = "NULL";
        Source footB = source("结算单(B单)", "WX_FootMain");
        footB.condition = "H.FBillType='B'";
        // With listedOnly as its only figure, this source is skipped by balances() and
        // keptTotals(). bills() still lists it.
        footB.listedOnly = "H.FAllMoney";
        Source ret = source("批发退货", "S_ReturnMain");
        ret.returned = "H.FAllMoney";
        ret.lines = {goods("S_ReturnList")};
        d.sources << topUp << sell << pos << time << foot << footB << ret
                  << settlement("S_AccountPay", "S_AccountPayList", "预收款", "收款单");
        return d;
    }();
    return s == Side::Provider ? provider : member;
}

double Ledger::Balance::end(Side s) const
{
    // For a provider, the result is what the shop owes: 100 + 50 − 10 − 30 = 110. For a member, it
    // is what stands in the member's favour: top-ups, returns and payments raise it, charges lower
    // it.
    return s == Side::Provider ? first + charged - returned - paid : first + toppedUp - charged + returned + paid;
}

bool Ledger::Balance::allZero(Side s) const
{
    // Uses a half-cent threshold on every figure, the discount included. A partner with only a
    // discount is therefore not all zero.
    for (double v : {first, toppedUp, charged, returned, paid, discount, end(s)})
        if (std::fabs(v) >= 0.005) return false;
    return true;
}

double Ledger::Bill::movement(Side s) const
{
    // end() without the opening balance, the change one bill makes.
    return s == Side::Provider ? charged - returned - paid : toppedUp - charged + returned + paid;
}

QList<Effect> Ledger::keptTotals()
{
    // Expressions name the header H; where the header is the effect's source row it is S.
    static const QRegularExpression header(QStringLiteral("\\bH\\."));
    QList<Effect> out;
    // For each source, adds one effect per figure it has: FCharged, FReturned, FToppedUp or FPaid.
    // Discounts and listed-only amounts keep no total.
    for (Side s : {Side::Provider, Side::Member}) {
        const SideDef& d = side(s);
        const QString side = s == Side::Provider ? QStringLiteral("provider") : QStringLiteral("member");
        for (const Source& src : d.sources) {
            // One figure from the bills' headers, or from their lines when `lines` is given.
            auto effect = [&](const QString& column, const QString& value, const QString& extra, const QString& lines = {}) {
                // A header-only effect has the header as its source row, so H. becomes S. With
                // lines, H. stays for the header and S. names the line row.
                auto over = [&](QString e) { return lines.isEmpty() ? e.replace(header, QStringLiteral("S.")) : e; };
                Effect e;
                e.source = lines.isEmpty() ? src.header : lines;
                e.header = lines.isEmpty() ? QString() : src.header;
                // Names take the form member_s_sellmain_charged: side, source table in lower case,
                // column without its leading F. The two FPaid effects of a payment differ by
                // source table.
                e.name = QStringLiteral("%1_%2_%3").arg(side, e.source.toLower(), column.mid(1).toLower());
                e.target = d.totalTable;
                // Each total is keyed by the total table's partner key, taken from the header's
                // partner column.
                e.keys = {{d.partnerKey, over(QStringLiteral("H.") + d.partnerColumn)}};
                e.targetColumn = column;
                e.value = over(value);
                // Bills of a partner with a day, as the ledger reads them.
                QStringList cond{QStringLiteral("H.%1 IS NOT NULL AND H.%1<>''").arg(d.partnerColumn), QStringLiteral("H.FBillDate IS NOT NULL")};
                if (!src.condition.isEmpty()) cond << src.condition;
                if (!extra.isEmpty()) cond << extra;
                // Each part is bracketed before the AND-join. The OR in the lines effect's extra
                // therefore stays inside its own clause.
                e.condition = over(QStringLiteral("(%1)").arg(cond.join(QStringLiteral(") AND ("))));
                e.createTarget = true;
                return e;
            };
            if (!src.charge.isEmpty()) out << effect(QStringLiteral("FCharged"), src.charge, {});
            if (!src.returned.isEmpty()) out << effect(QStringLiteral("FReturned"), src.returned, {});
            if (!src.toppedUp.isEmpty()) out << effect(QStringLiteral("FToppedUp"), src.toppedUp, {});
            if (src.payLines.isEmpty()) {
                if (!src.paid.isEmpty()) out << effect(QStringLiteral("FPaid"), src.paid, {});
                continue;
            }
            // A payment: an advance by its amount, any other bill by its lines' settled amounts.
            out << effect(QStringLiteral("FPaid"), QStringLiteral("H.FAllMoney"), QStringLiteral("H.FPayType='%1'").arg(src.advance))
                << effect(QStringLiteral("FPaid"), QStringLiteral("S.FPayMent"),
                          QStringLiteral("H.FPayType IS NULL OR H.FPayType<>'%1'").arg(src.advance), src.payLines);
        }
    }
    return out;
}

QList<Ledger::Balance> Ledger::balances(Database& db, Side s, const QDate& from, const QDate& to, const QString& partnerID,
                                       bool movingOnly)
{
    const SideDef& d = side(s);
    // The opening balance is the kept totals over all bills less the bills from `from` on;
    // so only those bills are read, summed per partner: all of them (A) and the period's (1).
    // W: 1 for a bill of the period, 0 for one after it (the day compared once per bill).
    Params params;
    QStringList branches;
    for (const Source& src : d.sources) {
        // Sources with no figure, such as a listed-only one, give no branch.
        if (src.charge.isEmpty() && src.returned.isEmpty() && src.paid.isEmpty() && src.toppedUp.isEmpty()) continue;
        // Bound first in each branch, for W; branchWhere then bounds the branch by `from` only.
        // For example, take a kept total charged of 500, with 200 charged from `from` on and 150
        // of that inside the period. The opening charged is then 300 and the period's is 150; the
        // 50 after the period falls out.
        params << dayText(to.addDays(1));
        branches << QStringLiteral("SELECT H.%1 AS P, CASE WHEN H.FBillDate<? THEN 1 ELSE 0 END AS W, %2 AS C, %3 AS R,"
                                   " %4 AS Y, %5 AS S, %6 AS T FROM %7 H")
                            .arg(d.partnerColumn, orZero(src.charge), orZero(src.returned), orZero(src.paid),
                                 orZero(src.discount), orZero(src.toppedUp), src.header)
                        + branchWhere(d, src, from, {}, partnerID, params);
    }
    QStringList cols;
    // Discounts have no all-bills sum, because the opening balance does not use them.
    for (const char* c : {"C", "R", "Y", "T"}) cols << QStringLiteral("SUM(X.%1) AS %1_A").arg(QLatin1String(c));
    for (const char* c : {"C", "R", "Y", "S", "T"})
        cols << QStringLiteral("SUM(CASE WHEN X.W=1 THEN X.%1 ELSE 0 END) AS %1_1").arg(QLatin1String(c));
    const QString moved = QStringLiteral("SELECT X.P AS P, %1 FROM (%2) X GROUP BY X.P").arg(cols.join(','), branches.join(QStringLiteral(" UNION ALL ")));

    // Each partner with its totals and sums; phone and address are shown for providers only.
    const bool contact = s == Side::Provider;
    QString sql = QStringLiteral("SELECT G.%1, G.%2, G.%3, coalesce(G.FFirstMoney,0)%4,"
                                 " K.FCharged, K.FReturned, K.FPaid, K.FToppedUp,"
                                 " M.C_A, M.R_A, M.Y_A, M.T_A, M.C_1, M.R_1, M.Y_1, M.S_1, M.T_1"
                                 " FROM %5 G LEFT JOIN %6 K ON K.%1 = G.%1 LEFT JOIN (%7) M ON M.P = G.%1 WHERE 1=1")
                      .arg(d.partnerKey, d.partnerCode, d.partnerName, contact ? QStringLiteral(", G.FPhone, G.FAddress") : QString(),
                           d.partnerTable, d.totalTable, moved);
    if (!partnerID.isEmpty()) {
        sql += QStringLiteral(" AND G.%1=?").arg(d.partnerKey);
        // Pushed last, because its placeholder follows those of the subquery.
        params << partnerID;
    }
    // Without any bill and without opening money every figure is zero.
    if (movingOnly) sql += QStringLiteral(" AND (K.%1 IS NOT NULL OR coalesce(G.FFirstMoney,0)<>0)").arg(d.partnerKey);

    QList<Balance> out;
    QSqlQuery r = db.exec(sql, params);
    // Positions: id, code, name and opening money, then phone and address for providers. After
    // that come the four kept totals at sums..sums+3, the sums from `from` on at +4..+7, and the
    // period's five sums at +8..+12.
    const int sums = contact ? 6 : 4; // by position: the totals, the sums since `from`, the period's
    while (r.next()) {
        Balance b;
        b.id = r.value(0).toString();
        b.code = r.value(1).toString();
        b.name = r.value(2).toString();
        b.first = r.value(3).toDouble();
        if (contact) {
            b.phone = r.value(4).toString();
            b.address = r.value(5).toString();
        }
        Balance before;
        before.charged = r.value(sums).toDouble() - r.value(sums + 4).toDouble();
        before.returned = r.value(sums + 1).toDouble() - r.value(sums + 5).toDouble();
        before.paid = r.value(sums + 2).toDouble() - r.value(sums + 6).toDouble();
        before.toppedUp = r.value(sums + 3).toDouble() - r.value(sums + 7).toDouble();
        // The opening balance is FFirstMoney plus what the bills before `from` moved, counted as
        // end() counts it.
        b.first += before.end(s);
        b.charged = r.value(sums + 8).toDouble();
        b.returned = r.value(sums + 9).toDouble();
        b.paid = r.value(sums + 10).toDouble();
        b.discount = r.value(sums + 11).toDouble();
        b.toppedUp = r.value(sums + 12).toDouble();
        out << std::move(b);
    }
    // By code as the characters go (as SQLite orders text; PostgreSQL's collation sorts the
    // same codes far slower).
    std::sort(out.begin(), out.end(), [](const Balance& x, const Balance& y) { return x.code < y.code; });
    return out;
}

QList<Ledger::Bill> Ledger::bills(Database& db, Side s, const QDate& from, const QDate& to, const QString& partnerID)
{
    const SideDef& d = side(s);
    Params params;
    QStringList branches;
    // Every source gets a branch, listed-only ones included, tagged with its index i.
    for (int i = 0; i < d.sources.size(); ++i) {
        const Source& src = d.sources.at(i);
        // The type is either the quoted billType or the typeText CASE of a payment.
        const QString type = src.typeText.isEmpty() ? QStringLiteral("'%1'").arg(src.billType) : src.typeText;
        branches << QStringLiteral("SELECT %1 AS FSource, H.FBillID AS FBillID, %2 AS FType, %3 AS FBillCode, H.FBillDate AS FBillDate,"
                                   " H.FMakeTime AS FMakeTime, H.FUserName AS FUserName, H.FRemark AS FRemark,"
                                   " %4 AS C, %5 AS R, %6 AS Y, %7 AS S, %8 AS T, %9 AS N FROM %10 H")
                            .arg(QString::number(i), type, src.code, orZero(src.charge), orZero(src.returned), orZero(src.paid),
                                 orZero(src.discount), orZero(src.toppedUp), orZero(src.listedOnly))
                            .arg(src.header)
                        + branchWhere(d, src, from, to, partnerID, params);
    }
    QList<Bill> out;
    // Ordered by date, make time, then number. FMakeTime serves only this ordering, and the date
    // is read back as the stored text.
    for (const QSqlRecord& r : unionRows(db, branches, QStringLiteral("X.FBillDate, X.FMakeTime, X.FBillCode"), params)) {
        Bill b;
        b.source = r.value(0).toInt();
        b.billID = r.value(1).toString();
        b.type = r.value(2).toString();
        b.code = r.value(3).toString();
        b.date = r.value(4).toString();
        // Index 5 is FMakeTime, which is skipped.
        b.user = r.value(6).toString();
        b.remark = r.value(7).toString();
        b.charged = r.value(8).toDouble();
        b.returned = r.value(9).toDouble();
        b.paid = r.value(10).toDouble();
        b.discount = r.value(11).toDouble();
        b.toppedUp = r.value(12).toDouble();
        b.listedOnly = r.value(13).toDouble();
        out << b;
    }
    return out;
}

QList<Ledger::Line> Ledger::lines(Database& db, Side s, const QDate& from, const QDate& to, const QString& partnerID)
{
    const SideDef& d = side(s);
    Params params;
    QStringList branches;
    for (int i = 0; i < d.sources.size(); ++i) {
        const Source& src = d.sources.at(i);
        for (int t = 0; t < src.lines.size(); ++t) {
            const LineTable& lt = src.lines.at(t);
            // Charge lines give a code and name from Bs_ChargeInfo, plus six NULLs in place of
            // type, spec, colour, unit, warehouse and quantity. Both forms thus yield eight item
            // columns.
            const QString item = lt.charges
                ? QStringLiteral("G.FChargeCode, G.FChargeName, NULL, NULL, NULL, NULL, NULL, NULL FROM %1 H JOIN %2 L ON L.FBillID=H.FBillID"
                                 " LEFT JOIN Bs_ChargeInfo G ON G.FChargeID=L.FChargeID")
                      .arg(src.header, lt.table)
                : QStringLiteral("G.FGoodsCode, G.FGoodsName, T.FTypeName, G.FSpec, K.FChColourName, U.FChUnitName, W.FStockName,"
                                 " L.FAmount FROM %1 H JOIN %2 L ON L.FBillID=H.FBillID"
                                 " LEFT JOIN Bs_GoodsInfo G ON G.FGoodsID=L.FGoodsID LEFT JOIN Bs_Type T ON T.FTypeID=G.FTypeID"
                                 " LEFT JOIN Bs_Colour K ON K.FColourID=L.FColourID LEFT JOIN Bs_Unit U ON U.FUnitID=L.FUnitID"
                                 " LEFT JOIN Bs_StockInfo W ON W.FStockID=%3")
                      .arg(src.header, lt.table, lt.stock == QLatin1String("NULL") ? QStringLiteral("''") : lt.stock);
            // FPart is the line table's index within its source. Price and discount are the
            // LineTable's expressions.
            branches << QStringLiteral("SELECT %1 AS FSource, H.FBillID AS FBillID, %2 AS FPart, L.FListID AS FListID,"
                                       " %3 AS FPrice, %4 AS FDiscount, coalesce(L.FAllMoney,0) AS FAllMoney, L.FRemark AS FRemark, %5")
                                .arg(QString::number(i), QString::number(t), lt.price, lt.discount, item)
                            + branchWhere(d, src, from, to, partnerID, params);
        }
    }
    QList<Line> out;
    // With no line tables at all there is no branch to join, so no statement is run.
    if (branches.isEmpty()) return out;
    // Ordered by source, bill, line table and line. accountList() groups lines by bill, so only
    // the order within a bill shows.
    for (const QSqlRecord& r : unionRows(db, branches, QStringLiteral("X.FSource, X.FBillID, X.FPart, X.FListID"), params)) {
        Line l;
        l.source = r.value(0).toInt();
        l.billID = r.value(1).toString();
        l.price = r.value(4);
        l.discount = r.value(5);
        l.money = r.value(6).toDouble();
        l.remark = r.value(7).toString();
        l.goodsCode = r.value(8).toString();
        l.goodsName = r.value(9).toString();
        l.typeName = r.value(10).toString();
        l.spec = r.value(11).toString();
        l.colour = r.value(12).toString();
        l.unit = r.value(13).toString();
        l.stock = r.value(14).toString();
        // The quantity is kept as a QVariant, so a charge line's NULL stays null.
        l.amount = r.value(15);
        out << l;
    }
    return out;
}
