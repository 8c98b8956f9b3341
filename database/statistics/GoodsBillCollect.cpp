/*
 * Builds purchase, sales and front-counter goods statistics as SQL over bill headers and lines. A
 * Family names the partner table and the kinds of bill. linesOf makes one SELECT per kind and
 * joins them as alias A. fromOf joins partner, goods, category, colour, unit and warehouse to A,
 * and collect picks the grouping from q.sign before Stat::run executes it. One Params list serves
 * the whole statement, so values must be pushed in placeholder order: every branch's period first,
 * then the search conditions.
 */
#include "database/statistics/StatisticsProcedures.h"

// Purchases, sales and front-counter sales: goods lines of bills, each kind of bill one
// branch of a union with its own sign (returns negative), the period filtered inside each
// branch so the header's date index serves it.
namespace {
// One kind of bill: the label written into FBillType, its header and line tables, and 1 or -1 for
// whether its quantities and money count up or down.
struct Branch {
    const char* billType;
    const char* header;
    const char* lines;
    int sign;
};

// partnerColumn is both the header's partner column and the output name of the partner ID;
// partnerKey is the column of partnerTable it is joined to.
struct Family {
    QString partnerTable, partnerKey, partnerCode, partnerName, partnerColumn;
    QList<Branch> branches;
    // When false, FCostMoney is 0, so FGainMoney equals FAllMoney.
    bool costs = false;       // lines keep the cost price at sale
    // Aliases of the partner, goods, category and colour in the outer query.
    QString p = "B", g = "C", t = "D", k = "E";
};

// The union of the family's lines in the period, alias A.
QString linesOf(const Family& f, const StatQuery& q, Params& params)
{
    QStringList parts;
    for (const Branch& b : f.branches) {
        // Returns are negated inside the SELECT, so a purchase of 5 and a return of 2 sum to 3 in
        // every grouping; the same prefix goes on the cost expression.
        const QString sign = b.sign < 0 ? QStringLiteral("(-1)*") : QString();
        // A missing colour becomes '', so colourless lines of one goods group together.
        QString sql = QStringLiteral("SELECT '%1' AS FBillType, H.FBillID AS FBillID, H.FBillCode AS FBillCode,"
                                     " H.FBillDate AS FBillDate, H.FMakeTime AS FMakeTime, H.FUserName AS FUserName,"
                                     " H.%2 AS FPartnerID, L.FListID AS FListID, L.FGoodsID AS FGoodsID,"
                                     " COALESCE(L.FColourID,'') AS FColourID, L.FStockID AS FStockID,"
                                     " %3COALESCE(L.FAmount,0) AS FAmount, L.FPrice AS FPrice, L.FDiscount AS FDiscount,"
                                     " %3COALESCE(L.FAllMoney,0) AS FAllMoney, %4 AS FCostMoney, L.FRemark AS FRemark"
                                     " FROM %5 H JOIN %6 L ON L.FBillID = H.FBillID WHERE 1=1")
                          .arg(QString::fromUtf8(b.billType), f.partnerColumn, sign,
                               f.costs ? sign + QStringLiteral("COALESCE(L.FAmount,0)*COALESCE(L.FCostPrice,0)")
                                       : QStringLiteral("0"),
                               QString::fromUtf8(b.header), QString::fromUtf8(b.lines));
        // Each branch pushes its own two dates, so with two branches params start with four dates,
        // in union order.
        sql += Stat::period(QStringLiteral("H.FBillDate"), q, params);
        parts << sql;
    }
    return parts.join(QStringLiteral(" UNION ALL "));
}

// The alias letters come from the Family, so the matching StatAliases must use the same letters;
// the trailing WHERE 1=1 lets later fragments start with AND.
QString fromOf(const Family& f, const QString& lines)
{
    return QStringLiteral(" FROM (%1) A"
                          " LEFT JOIN %2 %3 ON %3.%4 = A.FPartnerID"
                          " LEFT JOIN Bs_GoodsInfo %5 ON %5.FGoodsID = A.FGoodsID"
                          " LEFT JOIN Bs_Type %6 ON %6.FTypeID = %5.FTypeID"
                          " LEFT JOIN Bs_Colour %7 ON %7.FColourID = A.FColourID"
                          " LEFT JOIN Bs_Unit U ON U.FUnitID = %5.FUnitID"
                          " LEFT JOIN Bs_StockInfo W ON W.FStockID = A.FStockID"
                          " WHERE 1=1")
        .arg(lines, f.partnerTable, f.p, f.partnerKey, f.g, f.t, f.k);
}

// The price is the average of the totals: when 2 are sold and 2 returned the amount sums to 0 and
// the price is 0 instead of a division by zero.
const QString kSums = QStringLiteral(
    "SUM(A.FAmount) AS FAmount,"
    " CASE WHEN ABS(SUM(A.FAmount)) > 0.000000001 THEN SUM(A.FAllMoney) / SUM(A.FAmount) ELSE 0 END AS FPrice,"
    " SUM(A.FAllMoney) AS FAllMoney, SUM(A.FCostMoney) AS FCostMoney, SUM(A.FAllMoney) - SUM(A.FCostMoney) AS FGainMoney");

// Goods totals per goods and colour, the largest money first.
QString goodsTotals(const Family& f, const QString& from, const QString& where)
{
    // Colour ID is grouped on, so one goods in two colours gives two rows; rows with equal money
    // are ordered by goods code.
    return QStringLiteral("SELECT A.FGoodsID AS FGoodsID, %1.FGoodsCode AS FGoodsCode, %1.FGoodsName AS FGoodsName,"
                          " %1.FSpec AS FSpec, %2.FChColourName AS FColourName, U.FChUnitName AS FUnitName, %3 %4 %5"
                          " GROUP BY A.FGoodsID, A.FColourID, %1.FGoodsCode, %1.FGoodsName, %1.FSpec, %2.FChColourName,"
                          " U.FChUnitName ORDER BY SUM(A.FAllMoney) DESC, %1.FGoodsCode")
        .arg(f.g, f.k, kSums, from, where);
}

// linesOf runs before aliases.where so the dates precede the search values in params, as their
// placeholders do in the SQL; swapping the calls would bind dates to conditions.
ProcedureRows collect(Database& db, const Family& f, const StatAliases& aliases, const StatQuery& q)
{
    Params params;
    const QString from = fromOf(f, linesOf(f, q, params));
    const QString where = aliases.where(db.dialect(), q.search, params);
    QString sql;
    // Sign "1" returns the partner ID twice, as FPartnerID and under the family's column name such
    // as FProviderID.
    if (q.sign == QLatin1String("1")) {
        sql = QStringLiteral("SELECT A.FPartnerID AS FPartnerID, A.FPartnerID AS %1, %2.%3 AS %3, %2.%4 AS %4, %5 %6 %7"
                             " GROUP BY A.FPartnerID, %2.%3, %2.%4 ORDER BY %2.%3")
                  .arg(f.partnerColumn, f.p, f.partnerCode, f.partnerName, kSums, from, where);
    } else if (q.sign == QLatin1String("2")) {
        sql = QStringLiteral("SELECT A.FUserName AS FUserName, %1 %2 %3 GROUP BY A.FUserName ORDER BY SUM(A.FAllMoney) DESC")
                  .arg(kSums, from, where);
    } else if (q.sign == QLatin1String("3") || q.sign.isEmpty()) {
        // An empty sign gives the goods totals too.
        sql = goodsTotals(f, from, where);
    } else if (q.sign == QLatin1String("4")) {
        // Sign "4" lists each line unaggregated, in bill date, make time, bill code and line
        // order.
        sql = QStringLiteral("SELECT A.FBillType AS FBillType, A.FBillID AS FBillID, A.FBillCode AS FBillCode,"
                             " A.FBillDate AS FBillDate, A.FPartnerID AS %1, %2.%3 AS %3, %2.%4 AS %4,"
                             " A.FUserName AS FUserName, A.FGoodsID AS FGoodsID, %5.FGoodsCode AS FGoodsCode,"
                             " %5.FGoodsName AS FGoodsName, %5.FSpec AS FSpec, %6.FTypeName AS FTypeName,"
                             " %7.FChColourName AS FColourName, U.FChUnitName AS FUnitName, W.FStockName AS FStockName,"
                             " A.FAmount AS FAmount, A.FPrice AS FPrice, A.FDiscount AS FDiscount, A.FAllMoney AS FAllMoney,"
                             " A.FCostMoney AS FCostMoney, A.FAllMoney - A.FCostMoney AS FGainMoney, A.FRemark AS FRemark"
                             " %8 %9 ORDER BY A.FBillDate, A.FMakeTime, A.FBillCode, A.FListID")
                  .arg(f.partnerColumn, f.p, f.partnerCode, f.partnerName, f.g, f.t, f.k, from, where);
    } else {
        // Any other sign fails with a DbError naming it.
        throw DbError(QStringLiteral("统计方式 %1 不存在").arg(q.sign));
    }
    return Stat::run(db, sql, params);
}

const QStringList kGoodsColumns = {"FGoodsCode", "FGoodsName", "FSpec", "FGoodsID"};
} // namespace

const StatAliases& buyCollectAliases()
{
    // Built on first call; the letters match the Family defaults B to E, with A the union's own
    // columns.
    static const StatAliases a = {{"A", {"FBillType", "FUserName"}},
                                  {"B", {"FProviderCode", "FProviderName", "FProviderID"}},
                                  {"C", kGoodsColumns},
                                  {"D", {"FTypeName"}},
                                  {"E", {"FChColourName"}}};
    return a;
}

const StatAliases& sellCollectAliases()
{
    static const StatAliases a = {{"A", {"FBillType", "FUserName"}},
                                  {"B", {"FClientCode", "FClientName", "FClientID"}},
                                  {"C", kGoodsColumns},
                                  {"D", {"FTypeName"}},
                                  {"E", {"FChColourName"}}};
    return a;
}

const StatAliases& posCollectAliases()
{
    // The front-counter family moves its aliases to C to F, so here C is the member and no
    // condition may name A or B.
    static const StatAliases a = {{"C", {"FClientCode", "FClientName", "FClientID"}},
                                  {"D", kGoodsColumns},
                                  {"E", {"FTypeName"}},
                                  {"F", {"FChColourName"}}};
    return a;
}

ProcedureRows sp_B_BuyCollect(Database& db, const StatQuery& q)
{
    Family f;
    f.partnerTable = "Bs_ProviderInfo";
    f.partnerKey = f.partnerColumn = "FProviderID";
    f.partnerCode = "FProviderCode";
    f.partnerName = "FProviderName";
    f.branches = {{"采购进货", "B_BuyMain", "B_BuyList", 1}, {"采购退货", "B_ReturnMain", "B_ReturnList", -1}};
    return collect(db, f, buyCollectAliases(), q);
}

ProcedureRows sp_S_SellCollect(Database& db, const StatQuery& q)
{
    Family f;
    f.partnerTable = "Bs_ClientInfo";
    f.partnerKey = f.partnerColumn = "FClientID";
    f.partnerCode = "FClientCode";
    f.partnerName = "FClientName";
    // Sales lines carry a cost price, so cost and gain are filled.
    f.costs = true;
    f.branches = {{"会员销售", "S_PosMain", "S_PosList", 1},
                  {"批发销售", "S_SellMain", "S_SellList", 1},
                  {"批发退货", "S_ReturnMain", "S_ReturnList", -1}};
    return collect(db, f, sellCollectAliases(), q);
}

ProcedureRows sp_S_PosCollect(Database& db, const StatQuery& q)
{
    Family f;
    f.partnerTable = "Bs_ClientInfo";
    f.partnerKey = f.partnerColumn = "FClientID";
    f.partnerCode = "FClientCode";
    f.partnerName = "FClientName";
    f.costs = true;
    f.p = "C";
    f.g = "D";
    f.t = "E";
    f.k = "F";
    f.branches = {{"会员销售", "S_PosMain", "S_PosList", 1}};
    // A copy with the sign cleared makes collect return the goods totals whatever sign was passed,
    // leaving the caller's query untouched.
    StatQuery goods = q;
    goods.sign.clear();
    return collect(db, f, posCollectAliases(), goods);
}
