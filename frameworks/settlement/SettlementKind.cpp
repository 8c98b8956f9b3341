/*
 * Describes the settlement bill to BillSession and serves the window's buttons. kind() turns
 * SettlementTexts into a BillKind with one line set, new-bill defaults, save checks and a check
 * run inside the save's transaction; calculate, mayQuote, openBills and takeBills back "计算", "引单"
 * and the picker. Amounts are compared in whole cents through cents(), so doubles that round to
 * the same cent count equal. Lines whose reference column is empty are left out of both the
 * payment sum and the open-amount check.
 */
#include "frameworks/settlement/SettlementKind.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"

#include <algorithm>
#include <cmath>

namespace {
// A null amount counts as 0.
double money(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
// Text of only spaces counts as empty.
bool filled(const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); }

// FRealMoney = FPayMent − FDisMoney, empty amounts made 0.
void realMoney(BillSession&, BillLineSet& lines, int row)
{
    // Empty amounts are written back into the line as 0, not merely read as 0.
    for (const char* f : {"FPayMent", "FDisMoney"})
        if (!filled(lines.value(row, f))) lines.setValue(row, f, 0.0);
    // Example: payment 500 and discount 20 give FRealMoney 480.
    lines.setValue(row, "FRealMoney", money(lines.value(row, "FPayMent")) - money(lines.value(row, "FDisMoney")));
}

// Every line that names a bill: the payment against the open amount copied when it was
// picked, then the discount against the payment.
bool linesWithinOpen(BillSession& bill, const SettlementTexts& t)
{
    const BillLineSet& lines = bill.lines();
    for (int r = 0; r < lines.lineCount(); ++r) {
        if (!filled(lines.value(r, t.reference))) continue;
        const qint64 pay = Settlement::cents(money(lines.value(r, "FPayMent")));
        const qint64 open = Settlement::cents(money(lines.value(r, "FUnPayMoney")));
        // The sign of the open amount sets the range: open 300 admits 0.01 to 300, open −300
        // admits −300 to −0.01; a zero payment is refused first.
        if (pay == 0) return bill.refuse(t.lineZero);
        if ((open < 0 && (pay < open || pay > 0)) || (open > 0 && (pay < 0 || pay > open))) return bill.refuse(t.lineOutside);
        const qint64 discount = Settlement::cents(money(lines.value(r, "FDisMoney")));
        // The discount runs from 0 up to the payment; with a negative payment only 0 passes.
        // Payment 100 admits a discount of 100, 100.01 is refused.
        if (discount < 0 || discount > std::max<qint64>(pay, 0)) return bill.refuse(t.discountOutside);
    }
    return true;
}
} // namespace

// llround rounds halves away from zero: 0.125 gives 12.5, then 13; −0.125 gives −13.
qint64 Settlement::cents(double money) { return std::llround(money * 100.0); }

bool Settlement::hasLines(const BillSession& bill) { return bill.lines().lineCount() > 0; }

double Settlement::sumPayments(const BillSession& bill, const SettlementTexts& t)
{
    // Summed in long double and converted once at the end.
    long double sum = 0;
    const BillLineSet& lines = bill.lines();
    for (int r = 0; r < lines.lineCount(); ++r)
        if (filled(lines.value(r, t.reference))) sum += money(lines.value(r, "FPayMent"));
    return static_cast<double>(sum);
}

BillKind Settlement::kind(const SettlementTexts& t)
{
    BillKind k;
    k.caption = t.caption;
    k.title = t.title;
    k.windowKey = t.windowKey;
    k.moduleID = t.moduleID;
    k.openBillKind = t.openBillKind;
    k.className = t.className;
    k.headerTable = t.headerTable;
    k.lookups = t.lookups;
    k.printTitleSql = t.printTitleSql;
    // A new bill starts as the bill-settling type with zero amounts.
    k.addDefaults = {{"FPayType", t.billsType}, {"FPayMoney", 0.0}, {"FAllMoney", 0.0}};
    // An advance of which a part is offset is final; the count reads what the database keeps now.
    k.referenceChecks = {{QStringLiteral("Select Count(*) From %1 Where FBillID=? And FPayType='%2' And FPayMoney>=0.005")
                              .arg(t.headerTable, t.advanceType),
                          t.usedAdvance}};

    LineSetKind lines;
    lines.table = t.lineTable;
    // No blank trailing line: lines come only from the picker, through takeBills.
    lines.blankLine = false;
    lines.filledBy = t.reference;
    lines.gridKey = t.windowKey;
    lines.callerKey = t.windowKey;
    lines.goodsDisplay = false;
    lines.codeEntry.table.clear();
    // takeBills calls this through calcLineMoney after filling each new line.
    lines.lineMoney = &realMoney;
    lines.moneyInputs = {"FPayMent", "FDisMoney"};
    lines.totalSign = 0; // the amount is typed (advance) or set by "计算"
    k.lineSets = {lines};

    auto type = [](BillSession& b) { return b.header("FPayType").toString(); };
    k.saveChecks = {
        SaveCheck::required(t.partnerField, t.partnerEmpty),
        SaveCheck::number(),
        SaveCheck::date(QStringLiteral("开单日期不能为空!")),
        SaveCheck::required("FPayType", t.typeEmpty),
        SaveCheck::required("FBankID", QStringLiteral("结算帐户不能为空!")),
        SaveCheck::unique(),
        SaveCheck::custom([t, type](BillSession& b) { return type(b) != t.billsType || hasLines(b); },
                          QStringLiteral("明细不能为空!")),
        SaveCheck::custom([t, type](BillSession& b) { return type(b) != t.advanceType || cents(money(b.header("FAllMoney"))) > 0; },
                          t.advanceNotPositive, "FAllMoney"),
        SaveCheck::custom([t](BillSession& b) { return linesWithinOpen(b, t); }),
        SaveCheck::custom([t, type](BillSession& b) {
            // Example: lines of 300 and 200.50 sum to 500.50; a header of 500.50 passes, 500 is
            // refused. Advances skip this check.
            return type(b) != t.billsType || cents(sumPayments(b, t)) == cents(money(b.header("FAllMoney")));
        }, t.totalDiffers, "FAllMoney"),
    };
    // Inside the transaction, against the bills as the database holds them now: no bill
    // settled past its amount, none of another partner.
    const UnPay::Side side = t.side;
    // Runs on DM's connection during the save; a line naming another partner's bill is refused
    // before over-settlement is looked at.
    k.inTransaction = [t, side](BillSession& b) {
        Database& db = DM->AdoConn();
        if (UnPay::foreignLines(db, side, b.billID(), b.header(t.partnerField).toString()) > 0) return b.refuse(t.foreignLine);
        if (UnPay::overSettled(db, side, b.billID()) > 0) return b.refuse(t.lineOutside);
        return true;
    };
    return k;
}

bool Settlement::calculate(BillSession& bill, const SettlementTexts& t)
{
    // Outside editing it returns false without a message.
    if (!bill.isEditing()) return false;
    if (bill.header("FPayType").toString() != t.billsType) return bill.refuse(t.calcWrongType, "FPayType");
    // The header takes the lines' sum, and headerChanged tells its listeners.
    bill.setHeader("FAllMoney", sumPayments(bill, t));
    emit bill.headerChanged();
    return true;
}

bool Settlement::mayQuote(BillSession& bill, const SettlementTexts& t)
{
    if (!bill.isEditing()) return false;
    // The partner is asked for before the type is checked.
    if (!filled(bill.header(t.partnerField))) return bill.refuse(t.quoteNoPartner, t.partnerField);
    if (bill.header("FPayType").toString() != t.billsType) return bill.refuse(t.quoteWrongType);
    return true;
}

QList<QSqlRecord> Settlement::openBills(const SettlementTexts& t, const QString& partner)
{
    UnPay::Filter f;
    f.partner = partner;
    return t.side == UnPay::Side::Purchase ? sp_B_UnPay(DM->AdoConn(), f, 1) : sp_S_UnPay(DM->AdoConn(), f, 1);
}

int Settlement::takeBills(BillSession& bill, const SettlementTexts& t, const QList<QSqlRecord>& rows)
{
    if (!bill.isEditing()) return 0;
    BillLineSet& lines = bill.lines();
    int added = 0;
    for (const QSqlRecord& row : rows) {
        const QString type = row.value("FBillType").toString();
        const QString id = row.value("FBillID").toString();
        bool taken = false;
        // A line counts as taken only when both the type and the bill ID match, so the same ID
        // under another type gets its own line.
        for (int r = 0; r < lines.lineCount() && !taken; ++r)
            taken = lines.value(r, "FBillType").toString() == type && lines.value(r, t.reference).toString() == id;
        if (taken) continue;
        const int line = lines.appendLine();
        lines.setValues(line, {{"FBillType", type},
                               {t.reference, id},
                               {t.referenceCode, row.value("FBillCode")},
                               {t.referenceDate, row.value("FBillDate")},
                               {"FAllMoney", row.value("FAllMoney")},
                               {"FPayMoney", row.value("FPayMoney")},
                               {"FUnPayMoney", row.value("FUnPayMoney")},
                               {"FPayMent", row.value("FUnPayMoney")},
                               {"FDisMoney", 0.0}});
        bill.calcLineMoney(0, line);
        ++added;
    }
    // The total is recomputed even when every row was already taken.
    bill.setHeader("FAllMoney", sumPayments(bill, t));
    emit bill.headerChanged();
    return added;
}
