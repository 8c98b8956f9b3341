/*
 * Builds the accounts procedures' results as a list of field names plus one value list per row.
 * The bill lists take their rows from UnPay::bills(); the balances and the line-by-line accounts
 * come from the Ledger functions. Every money value passes through cents(). accountList() and
 * Sp_AccountPayList() start from the opening balance read by openingOf(). They then add each
 * bill's movement in the order Ledger::bills() returns, using the same signs as Balance::end().
 */
#include "database/accounts/AccountProcedures.h"

#include "database/UnPay.h"
#include "database/accounts/PartnerLedger.h"

#include <QHash>
#include <QSqlRecord>
#include <cmath>

using Ledger::cents;

namespace {
ProcedureRows billList(Database& db, UnPay::Side side, const StatAliases& aliases, const StatQuery& q, bool members)
{
    // The whole days of q.from..q.to become the bills() bounds; the undated opening payable is
    // listed regardless.
    UnPay::BillsQuery bq;
    bq.from = q.from;
    bq.to = q.to;
    // This list asks only for settled or open bills, never State::All.
    bq.state = q.zero ? UnPay::State::Settled : UnPay::State::Open;
    // where() builds the alias C text from q.search and appends its values to bq.params. bills()
    // then repeats those values for every source.
    bq.where = aliases.where(db.dialect(), q.search, bq.params);
    // The field names take the side's prefix (FProviderID or FClientID). Their values come from
    // FPartnerID on either side.
    const QString p = members ? QStringLiteral("FClient") : QStringLiteral("FProvider");
    ProcedureRows out;
    out.fields = {p + "ID", p + "Code", p + "Name", "FCarNum", "FBillType", "FBillID", "FBillDate", "FBillCode",
                  "FShouldMoney", "FAlreadyMoney", "FDisMoney", "FNotMoney", "FRealMoney"};
    for (const QSqlRecord& r : UnPay::bills(db, side, bq)) {
        // Values follow the order of `fields`, so FNotMoney comes before FRealMoney here.
        out.rows << QVariantList{r.value("FPartnerID"), r.value("FPartnerCode"), r.value("FPartnerName"), r.value("FCarNum"),
                                 r.value("FBillType"), r.value("FBillID"), r.value("FBillDate"), r.value("FBillCode"),
                                 cents(r.value("FShouldMoney").toDouble()), cents(r.value("FAlreadyMoney").toDouble()),
                                 cents(r.value("FDisMoney").toDouble()), cents(r.value("FNotMoney").toDouble()),
                                 cents(r.value("FRealMoney").toDouble())};
    }
    return out;
}

ProcedureRows collect(Database& db, Ledger::Side side, const StatQuery& q)
{
    const bool provider = side == Ledger::Side::Provider;
    const QString p = provider ? QStringLiteral("FProvider") : QStringLiteral("FClient");
    ProcedureRows out;
    out.fields = {p + "ID", p + "Code", p + "Name", "FFirstMoney"};
    if (!provider) out.fields << "FInCardMoney";
    out.fields << (provider ? "FBuyMoney" : "FSellMoney") << "FReturnMoney" << "FPayMoney" << "FDisMoney" << "FRealMoney"
               << "FEndMoney";
    // q.zero is passed on as movingOnly. That leaves out, in SQL, partners with no kept totals and
    // no opening money. allZero() then drops any whose figures all round to zero.
    const QList<Ledger::Balance> balances = Ledger::balances(db, side, q.from, q.to, q.partnerID, q.zero);
    out.rows.reserve(balances.size());
    for (const Ledger::Balance& b : balances) {
        if (q.zero && b.allZero(side)) continue;
        // The card money column exists only for members, in step with the field list.
        QVariantList row = {b.id, b.code, b.name, cents(b.first)};
        if (!provider) row << cents(b.toppedUp);
        // FRealMoney is the paid amount less its discount: 100 paid with 5 discount gives 95.
        row << cents(b.charged) << cents(b.returned) << cents(b.paid) << cents(b.discount) << cents(b.paid - b.discount)
            << cents(b.end(side));
        out.rows << row;
    }
    return out;
}

double openingOf(Database& db, Ledger::Side side, const StatQuery& q)
{
    // Takes the opening balance of the first row returned; no row at all gives 0.
    const QList<Ledger::Balance> b = Ledger::balances(db, side, q.from, q.to, q.partnerID);
    return b.isEmpty() ? 0.0 : b.first().first;
}

// Sign of a bill's lines as the detail shows them: returns negative.
double lineSign(const Ledger::Source& s) { return s.returned.isEmpty() ? 1.0 : -1.0; }

ProcedureRows accountList(Database& db, Ledger::Side side, const StatQuery& q)
{
    ProcedureRows out;
    out.fields = {"FBillType", "FBillCode", "FBillDate", "FUserName", "FGoodsCode", "FGoodsName", "FGoodsTypeName", "FSpec",
                  "FColourName", "FUnit", "FAmount", "FPrice", "FDiscount", "FAllMoney", "FPayMoney", "FSumMoney",
                  "FStockName", "FRemark", "FBillID"};
    // Without a partner, only the field list is returned.
    if (q.partnerID.isEmpty()) return out;
    const Ledger::SideDef& d = Ledger::side(side);
    const bool provider = side == Ledger::Side::Provider;
    double balance = openingOf(db, side, q);
    // Builds a row of nulls, one per field. It sets the type and, for a bill, its number, date,
    // user, remark (index 17) and ID (index 18). Callers fill the goods columns, the money at 13
    // and 14, and the balance at 15.
    auto row = [&](const Ledger::Bill* b, const QString& type) {
        QVariantList r;
        for (int i = 0; i < out.fields.size(); ++i) r << QVariant();
        r[0] = type;
        if (b) {
            r[1] = b->code;
            r[2] = b->date;
            r[3] = b->user;
            r[17] = b->remark;
            r[18] = b->billID;
        }
        return r;
    };
    QVariantList opening = row(nullptr, QStringLiteral("期初"));
    // The opening row is dated on the first day of the period and carries the opening balance in
    // FSumMoney (index 15).
    opening[2] = Stat::day(q.from);
    opening[15] = cents(balance);
    out.rows << opening;

    QHash<QPair<int, QString>, QList<Ledger::Line>> linesOf;
    // Groups lines by source index and bill ID, the same pair Ledger::bills() gives each bill.
    // Each bill thus finds its own lines whatever order lines() returns them in.
    for (const Ledger::Line& l : Ledger::lines(db, side, q.from, q.to, q.partnerID)) linesOf[{l.source, l.billID}] << l;

    // What a row moves: provider debt grows by FAllMoney and falls by FPayMoney; a member's
    // balance the other way round.
    auto move = [&](double all, double pay) { balance += provider ? all - pay : pay - all; };
    // Bills arrive in date, make-time and number order. `balance` carries over from row to row.
    for (const Ledger::Bill& b : Ledger::bills(db, side, q.from, q.to, q.partnerID)) {
        const Ledger::Source& src = d.sources.at(b.source);
        // A listed-only bill gets one row and is left out of the balance.
        if (!src.listedOnly.isEmpty()) {
            // Shown with its amount, the balance unchanged.
            QVariantList r = row(&b, b.type);
            r[15] = cents(balance);
            // Its amount goes into the remark in front of the bill's own remark, with two
            // decimals.
            r[17] = QStringLiteral("金额 %1，不计应收 %2").arg(QString::number(cents(b.listedOnly), 'f', 2), b.remark).trimmed();
            out.rows << r;
            continue;
        }
        const double sign = lineSign(src);
        // A return bill's total is negated (40 returned gives −40), and its lines' quantities and
        // money are negated the same way.
        const double total = sign * (src.returned.isEmpty() ? b.charged : b.returned);
        double listed = 0;
        for (const Ledger::Line& l : linesOf.value({b.source, b.billID})) {
            QVariantList r = row(&b, b.type);
            r[4] = l.goodsCode;
            r[5] = l.goodsName;
            r[6] = l.typeName;
            r[7] = l.spec;
            r[8] = l.colour;
            r[9] = l.unit;
            // A null quantity stays null; charge lines have none.
            r[10] = l.amount.isNull() ? QVariant() : QVariant(sign * l.amount.toDouble());
            r[11] = l.price;
            r[12] = l.discount;
            r[13] = cents(sign * l.money);
            r[16] = l.stock;
            r[17] = l.remark;
            // On the provider side, the line's money raises the debt; on the member side, it
            // lowers the balance. A negated return line therefore works the other way on each
            // side.
            move(sign * l.money, 0);
            listed += sign * l.money;
            r[15] = cents(balance);
            out.rows << r;
        }
        // The bill's total where it is not the sum of its lines (a whole-bill discount, rounding).
        const double rest = cents(total - listed);
        // Example: a total of 100 with lines summing to 95 leaves 5, named 整单调整; lines of 105
        // leave −5, named 整单折扣. A bill with no lines puts its whole total here, unnamed.
        if (std::fabs(rest) >= 0.005) {
            QVariantList r = row(&b, b.type);
            r[5] = linesOf.contains({b.source, b.billID}) ? (rest < 0 ? QStringLiteral("整单折扣") : QStringLiteral("整单调整"))
                                                          : QString();
            r[13] = rest;
            move(rest, 0);
            r[15] = cents(balance);
            out.rows << r;
        }
        // Paid and topped-up amounts share one row. For a member's counter sale of 80 with 30 from
        // the card, the lines move the balance by −80 and this row by +50, a net −30.
        const double pay = b.paid + b.toppedUp;
        if (std::fabs(pay) >= 0.005) {
            QVariantList r = row(&b, b.type);
            r[14] = cents(pay);
            // The discount is shown only in the remark; FPayMoney already includes it.
            if (std::fabs(b.discount) >= 0.005)
                r[17] = QStringLiteral("折扣 %1 %2").arg(QString::number(cents(b.discount), 'f', 2), b.remark).trimmed();
            move(0, pay);
            r[15] = cents(balance);
            out.rows << r;
        }
    }
    return out;
}
} // namespace

const StatAliases& billPayAliases()
{
    // Built once; maps alias C to the partner columns the search matches.
    static const StatAliases a = {{"C", {"FProviderCode", "FProviderName"}}};
    return a;
}

const StatAliases& billReciveAliases()
{
    static const StatAliases a = {{"C", {"FClientCode", "FClientName", "FCarNum"}}};
    return a;
}

ProcedureRows sp_B_BillPay(Database& db, const StatQuery& q)
{
    return billList(db, UnPay::Side::Purchase, billPayAliases(), q, false);
}

ProcedureRows sp_S_BillRecive(Database& db, const StatQuery& q)
{
    return billList(db, UnPay::Side::Sales, billReciveAliases(), q, true);
}

ProcedureRows sp_B_AccountCollect(Database& db, const StatQuery& q) { return collect(db, Ledger::Side::Provider, q); }

ProcedureRows sp_S_AccountCollect(Database& db, const StatQuery& q) { return collect(db, Ledger::Side::Member, q); }

ProcedureRows Sp_AccountPay(Database& db, const StatQuery& q)
{
    ProcedureRows out;
    out.fields = {"FProviderID", "FProviderCode", "FProviderName", "FInitShoundMoney", "FThisShoundMoney", "FThisPayMoney",
                  "FLastShoundMoney", "FPhone", "FAddress"};
    const Ledger::Side s = Ledger::Side::Provider;
    // FThisShoundMoney is what was bought less what was returned; FLastShoundMoney is
    // Balance::end().
    for (const Ledger::Balance& b : Ledger::balances(db, s, q.from, q.to, q.partnerID))
        out.rows << QVariantList{b.id, b.code, b.name, cents(b.first), cents(b.charged - b.returned), cents(b.paid),
                                 cents(b.end(s)), b.phone, b.address};
    return out;
}

ProcedureRows Sp_AccountPayList(Database& db, const StatQuery& q)
{
    ProcedureRows out;
    out.fields = {"FBillDate", "FBillCode", "FBillType", "FThisShoundMoney", "FThisPayMoney", "FLastShoundMoney", "FRemark",
                  "FBillID"};
    if (q.partnerID.isEmpty()) return out;
    const Ledger::Side s = Ledger::Side::Provider;
    double owed = openingOf(db, s, q);
    // The opening row has zero movement, the opening debt in FLastShoundMoney, and an empty bill
    // ID.
    out.rows << QVariantList{Stat::day(q.from), QString(), QStringLiteral("期初"), 0.0, 0.0, cents(owed), QString(), QString()};
    for (const Ledger::Bill& b : Ledger::bills(db, s, q.from, q.to, q.partnerID)) {
        // For a provider, the movement is charged − returned − paid: a bill of 200 with 50 paid
        // raises the debt by 150.
        owed += b.movement(s);
        out.rows << QVariantList{b.date, b.code, b.type, cents(b.charged - b.returned), cents(b.paid), cents(owed), b.remark,
                                 b.billID};
    }
    return out;
}

ProcedureRows sp_B_AccountList(Database& db, const StatQuery& q) { return accountList(db, Ledger::Side::Provider, q); }

ProcedureRows sp_S_AccountList(Database& db, const StatQuery& q) { return accountList(db, Ledger::Side::Member, q); }
