/*
 * Makes demo settlements through the same BillSession path a window uses. openUntil narrows a
 * partner's open bills to non-advances up to a date; settle opens a new bill, takes those rows as
 * lines, trims the payments or discounts as How asks, recomputes the total and saves.
 */
#include "frameworks/settlement/DemoSettlement.h"

#include "core/BillSession.h"
#include "frameworks/DemoSteps.h"

#include <cmath>

namespace {
// Only the first 10 characters are parsed as an ISO date, so a date-time text such as "2020-01-31
// 10:00" compares by its day.
QDate dayOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }
} // namespace

QList<QSqlRecord> DemoSettlement::openUntil(const SettlementTexts& t, const QString& partner, const QDate& until)
{
    QList<QSqlRecord> out;
    for (const QSqlRecord& r : Settlement::openBills(t, partner))
        if (r.value("FBillType").toString() != t.advanceType && dayOf(r.value("FBillDate")) <= until) out << r;
    return out;
}

bool DemoSettlement::settle(const BillKind& kind, const SettlementTexts& t, const Payer& who, const QList<QSqlRecord>& rows,
                            How how, double share)
{
    if (rows.isEmpty()) return false;
    DemoDay made(who.day);
    BillSession bill(kind);
    bill.load();
    bill.add();
    bill.setHeader(who.partnerField, who.partner);
    bill.setHeader("FBankID", who.bank);
    bill.setHeader("FBillDate", who.day.toString(Qt::ISODate));
    bill.setHeader("FUserName", who.user);
    bill.setHeader("FRemark", who.remark);
    Settlement::takeBills(bill, t, rows);
    // RoundDown example: an open amount of 1234 on the last line gets a discount of 1234 − 1230 =
    // 4.
    const int last = bill.lines().lineCount() - 1;
    for (int r = 0; r <= last; ++r) {
        const double open = bill.lines().value(r, "FPayMent").toDouble();
        if (open <= 0) continue;
        // Part example: open 1234, share 0.5 gives floor(617 / 100) × 100 = 600; a bill under 200
        // keeps its whole open amount.
        if (how == How::Part && open >= 200) bill.lines().setValue(r, "FPayMent", std::floor(open * share / 100) * 100);
        // The odd yuan of the last bill knocked off.
        if (how == How::RoundDown && r == last) bill.lines().setValue(r, "FDisMoney", open - std::floor(open / 10) * 10);
    }
    // Recomputes FAllMoney from the adjusted payments so the save's total check matches the lines.
    Settlement::calculate(bill, t);
    if (bill.save()) return true;
    // A refused save leaves the bill in editing, so it is cancelled before returning.
    bill.cancel();
    return false;
}
