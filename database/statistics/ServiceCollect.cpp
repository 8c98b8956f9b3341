/*
 * Builds repair statistics as SQL. sp_WX_ServiceCollect reads the period's repair-order lines,
 * items or parts as the sign chooses, as subquery A. It joins member, goods, category, colour,
 * unit and warehouse to A, then either sums per settlement type and goods or lists the lines.
 * sp_WX_ServiceSendCollect works on the dispatch lines joined to their repair order, item, member
 * and employee, with one filter shared by both its variants.
 */
#include "database/statistics/StatisticsProcedures.h"

// Repair figures come from the repair orders: the work done on the members' cars, dated by
// the order, each line with its settlement type (FType: "客付", "三包", …).
namespace {
// Header columns repeated on every line of the subquery, so the line listing can show the order's
// car and staff without another join.
const QString kHeaderColumns = QStringLiteral(
    "H.FBillID AS FBillID, H.FBillCode AS FBillCode, H.FBillDate AS FBillDate, H.FMakeTime AS FMakeTime,"
    " H.FClientID AS FClientID, H.FCarNum AS FCarNum, H.FJSMan AS FJSMan, H.FSXMan AS FSXMan, H.FZXMan AS FZXMan");
} // namespace

const StatAliases& serviceCollectAliases()
{
    // The letters match the joins of sp_WX_ServiceCollect; A's columns are the subquery's own, so
    // FAccountType filters on the settlement type.
    static const StatAliases a = {{"A", {"FAccountType", "FCarNum"}},
                                  {"B", {"FClientName", "FClientCode", "FClientID"}},
                                  {"C", {"FGoodsCode", "FGoodsName", "FSpec", "FGoodsID"}},
                                  {"D", {"FTypeName"}},
                                  {"E", {"FChColourName"}}};
    return a;
}

ProcedureRows sp_WX_ServiceCollect(Database& db, const StatQuery& q)
{
    // "1" sums items, "2" lists item lines, "3" sums parts, "4" lists part lines; any other sign,
    // an empty one included, throws.
    const bool parts = q.sign == QLatin1String("3") || q.sign == QLatin1String("4");
    const bool lines = q.sign == QLatin1String("2") || q.sign == QLatin1String("4");
    if (!lines && !parts && q.sign != QLatin1String("1")) throw DbError(QStringLiteral("统计方式 %1 不存在").arg(q.sign));
    Params params;
    // Items carry no warehouse here, so their FStockID is ''; parts take theirs from the line.
    // Cost is always amount times cost price, each missing value counting as 0.
    QString rows = QStringLiteral("SELECT %1, COALESCE(L.FType,'') AS FAccountType, L.FListID AS FListID,"
                                  " L.FGoodsID AS FGoodsID, COALESCE(L.FColourID,'') AS FColourID, %2 AS FStockID,"
                                  " COALESCE(L.FAmount,0) AS FAmount, L.FPrice AS FPrice, L.FDiscount AS FDiscount,"
                                  " COALESCE(L.FAllMoney,0) AS FAllMoney,"
                                  " COALESCE(L.FAmount,0)*COALESCE(L.FCostPrice,0) AS FCostMoney, L.FRemark AS FRemark"
                                  " FROM WX_ServiceMain H JOIN %3 L ON L.FBillID = H.FBillID WHERE 1=1")
                       .arg(kHeaderColumns, parts ? QStringLiteral("L.FStockID") : QStringLiteral("''"),
                            parts ? QStringLiteral("WX_ServiceGoods") : QStringLiteral("WX_ServiceItem"));
    // The dates are pushed before the search values added by the where call below, matching the
    // order of their placeholders in the final SQL.
    rows += Stat::period(QStringLiteral("H.FBillDate"), q, params);
    const QString from = QStringLiteral(" FROM (%1) A"
                                        " LEFT JOIN Bs_ClientInfo B ON B.FClientID = A.FClientID"
                                        " LEFT JOIN Bs_GoodsInfo C ON C.FGoodsID = A.FGoodsID"
                                        " LEFT JOIN Bs_Type D ON D.FTypeID = C.FTypeID"
                                        " LEFT JOIN Bs_Colour E ON E.FColourID = A.FColourID"
                                        " LEFT JOIN Bs_Unit U ON U.FUnitID = C.FUnitID"
                                        " LEFT JOIN Bs_StockInfo W ON W.FStockID = A.FStockID WHERE 1=1")
                             .arg(rows);
    const QString where = serviceCollectAliases().where(db.dialect(), q.search, params);
    QString sql;
    // Parts also group by colour ID, so a part in two colours gives two rows per settlement type;
    // items do not. Price is total money over total amount, 0 when the amount sums to nearly zero.
    if (!lines) {
        sql = QStringLiteral(
                  "SELECT A.FAccountType AS FAccountType, A.FGoodsID AS FGoodsID, C.FGoodsCode AS FGoodsCode,"
                  " C.FGoodsName AS FGoodsName, C.FSpec AS FSpec, E.FChColourName AS FColourName, U.FChUnitName AS FUnitName,"
                  " SUM(A.FAmount) AS FAmount,"
                  " CASE WHEN ABS(SUM(A.FAmount)) > 0.000000001 THEN SUM(A.FAllMoney) / SUM(A.FAmount) ELSE 0 END AS FPrice,"
                  " SUM(A.FAllMoney) AS FAllMoney, SUM(A.FCostMoney) AS FCostMoney %1 %2"
                  " GROUP BY A.FAccountType, A.FGoodsID, %3 C.FGoodsCode, C.FGoodsName, C.FSpec, E.FChColourName, U.FChUnitName"
                  " ORDER BY A.FAccountType, SUM(A.FAllMoney) DESC, C.FGoodsCode")
                  .arg(from, where, parts ? QStringLiteral("A.FColourID,") : QString());
    } else {
        // Lines come out by bill date, make time, bill code and line, so one order's lines stay
        // together.
        sql = QStringLiteral(
                  "SELECT A.FAccountType AS FAccountType, A.FBillID AS FBillID, A.FBillCode AS FBillCode,"
                  " A.FBillDate AS FBillDate, A.FClientID AS FClientID, B.FClientCode AS FClientCode,"
                  " B.FClientName AS FClientName, A.FCarNum AS FCarNum, A.FJSMan AS FJSMan, A.FSXMan AS FSXMan,"
                  " A.FZXMan AS FZXMan, A.FGoodsID AS FGoodsID, C.FGoodsCode AS FGoodsCode, C.FGoodsName AS FGoodsName,"
                  " C.FSpec AS FSpec, D.FTypeName AS FTypeName, E.FChColourName AS FColourName, U.FChUnitName AS FUnitName,"
                  " W.FStockName AS FStockName, A.FAmount AS FAmount, A.FPrice AS FPrice, A.FDiscount AS FDiscount,"
                  " A.FAllMoney AS FAllMoney, A.FCostMoney AS FCostMoney, A.FRemark AS FRemark %1 %2"
                  " ORDER BY A.FBillDate, A.FMakeTime, A.FBillCode, A.FListID")
                  .arg(from, where);
    }
    return Stat::run(db, sql, params);
}

const StatAliases& serviceSendCollectAliases()
{
    // The letters match the joins in sp_WX_ServiceSendCollect: B the repair order, D member, E the
    // item's goods, H employee.
    static const StatAliases a = {{"B", {"FCarNum", "FBillCode"}},
                                  {"D", {"FClientName", "FClientCode"}},
                                  {"E", {"FGoodsCode", "FGoodsName", "FGoodsID"}},
                                  {"H", {"FEmployeeCode", "FName", "FEmployeeID"}}};
    return a;
}

ProcedureRows sp_WX_ServiceSendCollect(Database& db, const StatQuery& q)
{
    Params params;
    // The inner join drops dispatch lines whose repair order is not found; the item is matched on
    // both order ID and line ID, and when absent leaves goods and unit empty.
    QString from = QStringLiteral(" FROM WX_SendList S JOIN WX_ServiceMain B ON B.FBillID = S.FWXBillID"
                                  " LEFT JOIN WX_ServiceItem I ON I.FBillID = S.FWXBillID AND I.FListID = S.FWXListID"
                                  " LEFT JOIN Bs_ClientInfo D ON D.FClientID = B.FClientID"
                                  " LEFT JOIN Bs_GoodsInfo E ON E.FGoodsID = I.FGoodsID"
                                  " LEFT JOIN Bs_Unit U ON U.FUnitID = E.FUnitID"
                                  " LEFT JOIN Bs_Employee H ON H.FEmployeeID = S.FEmployeeID WHERE 1=1");
    // Period and conditions go on the shared FROM before the sign is read, so both variants filter
    // the same rows.
    from += Stat::period(QStringLiteral("B.FBillDate"), q, params);
    from += serviceSendCollectAliases().where(db.dialect(), q.search, params);
    QString sql;
    if (q.sign == QLatin1String("1")) {
        // FSendNum counts dispatch lines per employee.
        sql = QStringLiteral("SELECT S.FEmployeeID AS FEmployeeID, H.FEmployeeCode AS FEmployeeCode, H.FName AS FEmployeeName,"
                             " SUM(COALESCE(S.FAmount,0)) AS FAmount, SUM(COALESCE(S.FAllMoney,0)) AS FAllMoney,"
                             " COUNT(*) AS FSendNum %1 GROUP BY S.FEmployeeID, H.FEmployeeCode, H.FName"
                             " ORDER BY H.FEmployeeCode")
                  .arg(from);
    } else if (q.sign == QLatin1String("2")) {
        sql = QStringLiteral(
                  "SELECT B.FBillID AS FWXBillID, B.FBillCode AS FWXBillCode, B.FBillDate AS FWxBillDate,"
                  " D.FClientCode AS FClientCode, D.FClientName AS FClientName, B.FPhone AS FPhone, B.FMobile AS FMobile,"
                  " B.FCarNum AS FCarNum, B.FCarBrand AS FCarBrand, B.FCarModel AS FCarModel, B.FInDate AS FInDate,"
                  " B.FOutDate AS FOutDate, B.FYWType AS FYWType, B.FServiceType AS FServiceType, E.FGoodsCode AS FGoodsCode,"
                  " E.FGoodsName AS FGoodsName, U.FChUnitName AS FUnitName, S.FEmployeeID AS FEmployeeID,"
                  " H.FEmployeeCode AS FEmployeeCode, H.FName AS FEmployeeName, COALESCE(S.FAmount,0) AS FAmount,"
                  " COALESCE(S.FAllMoney,0) AS FAllMoney, S.FRemark AS FRemark %1"
                  " ORDER BY B.FBillDate, B.FBillCode, S.FWXListID, S.FListID")
                  .arg(from);
    } else {
        throw DbError(QStringLiteral("统计方式 %1 不存在").arg(q.sign));
    }
    return Stat::run(db, sql, params);
}
