/*
 * Lists, per side, the bills a partner still owes or is owed, and checks a payment's lines against
 * them. side() holds one Source per kind of bill. open(), bills(), overSettled() and
 * foreignLines() each turn every Source into one statement over alias A; the two lists then join
 * those statements with UNION ALL. The open amount always comes from openOf(), so the lists, their
 * open or settled filter and the save checks agree on it. Parameters are appended branch by
 * branch, in the order their placeholders appear in the joined text.
 */
#include "database/UnPay.h"

namespace {
// Sets only the bill type, table, partner column, sign and condition; the id, number, date, total
// and settled columns keep the alias A defaults. An empty condition adds no clause.
UnPay::Source source(const char* type, const char* table, const char* partner, int sign, const char* condition = "")
{
    UnPay::Source s;
    s.billType = QString::fromUtf8(type);
    s.table = QString::fromUtf8(table);
    s.partnerColumn = QString::fromUtf8(partner);
    s.sign = sign;
    s.condition = QString::fromUtf8(condition);
    return s;
}

// The open amount of a source row, in the source's direction.
QString openOf(const UnPay::Source& s)
{
    // Computes sign × (total − settled), with nulls read as 0. A return of 100 with 30 settled and
    // sign −1 gives −70, a credit of 70.
    return QStringLiteral("(%1)*(coalesce(%2,0)-coalesce(%3,0))").arg(QString::number(s.sign), s.all, s.paid);
}
} // namespace

const UnPay::SideDef& UnPay::side(Side s)
{
    // Built once, on the first call. The order of the sources is the order of the UNION ALL
    // branches.
    static const SideDef purchase = [] {
        SideDef d{"Bs_ProviderInfo", "FProviderCode", "FProviderName", "B_AccountPay", "B_AccountPayList", "FBuyBillID",
                  "FProviderID", {}};
        d.sources << source("采购进货", "B_BuyMain", "FProviderID", 1)
                  << source("采购退货", "B_ReturnMain", "FProviderID", -1)
                  << source("预付款", "B_AccountPay", "FProviderID", -1, "A.FPayType='预付款'");
        // The opening payable typed in the provider's record, paid off like a bill.
        Source opening = source("期初应付", "Bs_ProviderInfo", "FProviderID", 1);
        // The provider row is its own bill. Its provider ID stands as the bill ID, so
        // Filter::billID and a payment line's reference name the provider. The date '' is what
        // bills() tests to leave the opening payable out of the period bounds.
        opening.id = "A.FProviderID";
        opening.code = "A.FProviderCode";
        opening.date = "''";
        opening.all = "A.FFirstMoney";
        opening.condition = "abs(coalesce(A.FFirstMoney,0))>=0.005"; // a provider that never owed one has none
        d.sources << opening;
        return d;
    }();
    static const SideDef sales = [] {
        SideDef d{"Bs_ClientInfo", "FClientCode", "FClientName", "S_AccountPay", "S_AccountPayList", "FSellBillID",
                  "FClientID", {}};
        d.sources << source("批发销售", "S_SellMain", "FClientID", 1)
                  << source("批发退货", "S_ReturnMain", "FClientID", -1)
                  << source("预收款", "S_AccountPay", "FClientID", -1, "A.FPayType='预收款'")
                  // A repair settlement of type A is what the member owes for the work; a type B
                  // settlement is a second bill over the same work and is never owed again.
                  << source("结算单", "WX_FootMain", "FClientID", 1, "coalesce(A.FBillType,'')<>'B'");
        return d;
    }();
    // Any value other than Purchase gives the sales side.
    return s == Side::Purchase ? purchase : sales;
}

QList<QSqlRecord> UnPay::open(Database& db, Side s, const Filter& f, bool openOnly)
{
    QStringList parts;
    Params params;
    for (const Source& src : side(s).sources) {
        // The CAST gives the bill-type literal one declared type in every branch of the union. It
        // takes the first parameter of its branch.
        QString sql = QStringLiteral("SELECT 0 AS FSelect, CAST(? AS VARCHAR(20)) AS FBillType, %1 AS FBillID, %2 AS FBillCode, %3 AS FBillDate,"
                                     " %4*coalesce(%5,0) AS FAllMoney, %4*coalesce(%6,0) AS FPayMoney, %7 AS FUnPayMoney,"
                                     " A.%8 AS FPartnerID FROM %9 A WHERE 1=1")
                          .arg(src.id, src.code, src.date, QString::number(src.sign), src.all, src.paid, openOf(src),
                               src.partnerColumn, src.table);
        // Must be the first parameter pushed for each branch, to match the placeholder order.
        params << src.billType;
        if (!src.condition.isEmpty()) sql += QStringLiteral(" AND ") + src.condition;
        if (!f.partner.isEmpty()) {
            sql += QStringLiteral(" AND A.%1=?").arg(src.partnerColumn);
            params << f.partner;
        }
        if (!f.billID.isEmpty()) {
            sql += QStringLiteral(" AND %1=?").arg(src.id);
            params << f.billID;
        }
        // A cent or more open, rounded as money is.
        if (openOnly) sql += QStringLiteral(" AND abs(%1)>=0.005").arg(openOf(src));
        parts << sql;
    }
    // Every branch yields the same columns in the same order, as UNION ALL needs.
    return db.rows(QStringLiteral("SELECT * FROM (%1) U ORDER BY FBillDate,FBillCode").arg(parts.join(QStringLiteral(" UNION ALL "))),
                   params);
}

QList<QSqlRecord> UnPay::bills(Database& db, Side s, const BillsQuery& q)
{
    const SideDef& d = side(s);
    // Only the member table is read for a car number. For providers an empty text keeps the column
    // present in every branch.
    const QString car = s == Side::Sales ? QStringLiteral("C.FCarNum") : QStringLiteral("''");
    QStringList parts;
    Params params;
    for (const Source& src : d.sources) {
        const QString sign = QString::number(src.sign);
        // The second arg() call fills %12 to %16, because it replaces the lowest markers left
        // after the first call. The subquery D sums the discounts of the side's payment lines per
        // settled bill. It counts only lines whose FBillType is this source's, so lines that
        // settle another kind of bill are not added.
        QString sql = QStringLiteral(
                          "SELECT CAST(? AS VARCHAR(20)) AS FBillType, %1 AS FBillID, %2 AS FBillCode, %3 AS FBillDate, A.%4 AS FPartnerID, C.%5 AS FPartnerCode,"
                          " C.%6 AS FPartnerName, %7 AS FCarNum,"
                          " %8*coalesce(%9,0) AS FShouldMoney, %8*coalesce(%10,0) AS FAlreadyMoney,"
                          " coalesce(D.FDis,0) AS FDisMoney, %8*coalesce(%10,0)-coalesce(D.FDis,0) AS FRealMoney,"
                          " %11 AS FNotMoney FROM %12 A LEFT JOIN %13 C ON C.%14=A.%4"
                          " LEFT JOIN (SELECT L.%15 AS FRefID, SUM(coalesce(L.FDisMoney,0)) AS FDis FROM %16 L"
                          " WHERE L.FBillType=? GROUP BY L.%15) D ON D.FRefID=%1 WHERE 1=1")
                          .arg(src.id, src.code, src.date, src.partnerColumn, d.partnerCode, d.partnerName, car, sign,
                               src.all, src.paid, openOf(src))
                          .arg(src.table, d.partnerTable, d.partnerColumn, d.reference, d.lines);
        // Two placeholders come before any filter: the CAST, then the discount subquery's
        // FBillType. Both take the source's bill type.
        params << src.billType << src.billType;
        if (!src.condition.isEmpty()) sql += QStringLiteral(" AND ") + src.condition;
        // The opening payable has no date: it stands before every period.
        if (src.date != QLatin1String("''")) {
            if (q.from.isValid()) {
                sql += QStringLiteral(" AND %1>=?").arg(src.date);
                params << q.from.toString(QStringLiteral("yyyy-MM-dd"));
            }
            if (q.to.isValid()) {
                sql += QStringLiteral(" AND %1<?").arg(src.date);
                // Compares against the day after `to`, so the last day counts whole.
                params << q.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
            }
        }
        // State::All applies neither test.
        if (q.state == State::Open) sql += QStringLiteral(" AND abs(%1)>=0.005").arg(openOf(src));
        if (q.state == State::Settled) sql += QStringLiteral(" AND abs(%1)<0.005").arg(openOf(src));
        // q.where goes into every branch, so its parameters are repeated once per source, after
        // that branch's own.
        sql += q.where;
        params += q.params;
        parts << sql;
    }
    // Ordered by partner code first, so each partner's bills stay together.
    return db.rows(QStringLiteral("SELECT * FROM (%1) U ORDER BY FPartnerCode,FBillDate,FBillCode").arg(parts.join(QStringLiteral(" UNION ALL "))),
                   params);
}

// Returns the sum of the counts over all the side's sources.
int UnPay::overSettled(Database& db, Side s, const QString& billID)
{
    const SideDef& d = side(s);
    int n = 0;
    for (const Source& src : d.sources) {
        // A line counts when its bill, matched through the side's reference column and the same
        // bill type, now shows an open amount of the opposite sign, beyond half a cent, to the
        // FUnPayMoney the line recorded. For example, a line opened with 100 whose bill now shows
        // −20 open counts. The source's condition keeps, for instance, only the prepayments of the
        // payment table.
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 L JOIN %2 A ON %3=L.%4 WHERE L.FBillID=? AND L.FBillType=?"
                                     " AND ((L.FUnPayMoney>0 AND %5<-0.005) OR (L.FUnPayMoney<0 AND %5>0.005))")
                          .arg(d.lines, src.table, src.id, d.reference, openOf(src));
        if (!src.condition.isEmpty()) sql += QStringLiteral(" AND ") + src.condition;
        n += db.scalar(sql, {billID, src.billType}).toInt();
    }
    return n;
}

int UnPay::foreignLines(Database& db, Side s, const QString& billID, const QString& partner)
{
    const SideDef& d = side(s);
    int n = 0;
    // The bill's partner is compared through coalesce(...,''). A bill with no partner therefore
    // counts as foreign unless `partner` is empty as well.
    for (const Source& src : d.sources)
        n += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 L JOIN %2 A ON %3=L.%4 WHERE L.FBillID=? AND L.FBillType=?"
                                      " AND coalesce(A.%5,'')<>?")
                           .arg(d.lines, src.table, src.id, d.reference, src.partnerColumn),
                       {billID, src.billType, partner})
                 .toInt();
    return n;
}

QList<QSqlRecord> sp_B_UnPay(Database& db, const UnPay::Filter& filter, int openOnly)
{
    // Any nonzero openOnly lists open bills only.
    return UnPay::open(db, UnPay::Side::Purchase, filter, openOnly != 0);
}

QList<QSqlRecord> sp_S_UnPay(Database& db, const UnPay::Filter& filter, int openOnly)
{
    return UnPay::open(db, UnPay::Side::Sales, filter, openOnly != 0);
}
