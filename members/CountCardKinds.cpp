/*
 * Defines the two count-card bill kinds, a counted-service sale and the use of those counts, as
 * BillKind descriptions whose hooks BillSession calls while saving. A sale sums its line money and
 * collects payment once per total, remembering the paid total in the "paidFor" bill property.
 * Inside the transaction it checks that the member may still buy. A use starts from the member's
 * bought lines with uses left. The save checks the ticked lines, snapshots every line in the
 * "allUseLines" property, and drops the unticked lines so only ticked ones are written. Inside the
 * transaction it checks that no bought line is now overdrawn, and saveUse restores the snapshot if
 * the save fails.
 */
#include "members/CountCardKinds.h"

#include "core/BillKinds.h"
#include "core/BillSession.h"
#include "core/ChargeRules.h"
#include "core/DataModule.h"
#include "core/Pricing.h"
#include "core/Prompt.h"

#include <cmath>

namespace {
const char* kPaidFor = "paidFor";

// FEnable is read as a disable flag: a null value counts as 0, and only 0 means the card may be
// used. An unknown member is refused before the flag is checked.
QString memberRefusal(const QString& clientID, const QString& disabledMessage)
{
    const QList<QSqlRecord> rows =
        DM->OpenSQL(QStringLiteral("select coalesce(FEnable,0) from Bs_ClientInfo where FClientID=?"), {clientID});
    if (rows.isEmpty()) return QStringLiteral("会员不存在，请重新查询！");
    if (rows.first().value(0).toInt() != 0) return disabledMessage;
    return {};
}

double lineSum(const BillSession& bill, const QString& field, bool selectedOnly)
{
    // The sum is kept in long double so that many small amounts lose less precision before the
    // final rounding to double.
    long double s = 0;
    const BillLineSet& l = bill.lines();
    for (int r = 0; r < l.lineCount(); ++r) {
        // Blank lines are skipped whether or not they are ticked.
        if (l.isBlank(r)) continue;
        if (selectedOnly && !l.value(r, QStringLiteral("FSelect")).toBool()) continue;
        s += l.value(r, field).toDouble();
    }
    return static_cast<double>(s);
}

// Sale: the money, asked once per total.
bool collectSale(BillSession& bill)
{
    const double total = lineSum(bill, QStringLiteral("FAllMoney"), false);
    bill.setHeader(QStringLiteral("FAllMoney"), total);
    const QVariant paidFor = bill.property(kPaidFor);
    // The customer is asked to pay only once per total. For example, if 120.00 was collected and
    // the save is retried, 120.00 again passes at once, but a change to 130.00 asks again. The
    // 0.005 tolerance absorbs float noise below half a cent.
    if (paidFor.isValid() && std::fabs(paidFor.toDouble() - total) < 0.005) return true;
    Charge::Result r;
    // With a total of 0 or below, nothing is collected, and the headers take the values of a
    // default-constructed Charge::Result.
    if (total > 0) {
        const auto got = ChargeService::current().collect(total, 0);
        // A cancelled collection stops the save, and the paid total is not recorded.
        if (!got) return false;
        r = *got;
    }
    bill.setHeader(QStringLiteral("FPayMoney"), r.cash());
    bill.setHeader(QStringLiteral("FZeroMoney"), r.zero());
    // An empty bank ID is stored as a null value rather than an empty string.
    bill.setHeader(QStringLiteral("FBankID"), r.bankID.isEmpty() ? QVariant() : QVariant(r.bankID));
    bill.setProperty(kPaidFor, total);
    return true;
}

bool saleMemberStillOpen(BillSession& bill)
{
    const QString why = CountCardKinds::saleRefusal(bill.header(QStringLiteral("FClientID")).toString());
    if (why.isEmpty()) return true;
    Prompt::hint(why);
    return false;
}

// Use: checks of the ticked lines, in order, then the header's total.
bool checkUse(BillSession& bill)
{
    BillLineSet& l = bill.lines();
    bool any = false;
    for (int r = 0; r < l.lineCount(); ++r) {
        // Only ticked lines are checked, in grid order, and the first failing line ends the check
        // with its message.
        if (!l.value(r, QStringLiteral("FSelect")).toBool()) continue;
        any = true;
        const double taken = l.value(r, QStringLiteral("FAmount")).toDouble();
        if (taken <= 0) return bill.refuse(QStringLiteral("使用次数不能小于等于零!"));
        // A small tolerance lets a line take exactly what remains despite float noise. For
        // example, 3 left and 3 taken passes, while 3.5 taken is refused.
        if (taken > l.value(r, QStringLiteral("FUnAmount")).toDouble() + 0.000001)
            return bill.refuse(QStringLiteral("使用次数不能大于剩余次数!"));
    }
    if (!any) return bill.refuse(QStringLiteral("请选择计次消费的商品！"));
    // The header total counts the uses of ticked lines only, matching what dropUnticked will leave
    // to be written.
    bill.setHeader(QStringLiteral("FAllAmount"), lineSum(bill, QStringLiteral("FAmount"), true));
    return true;
}

const char* kAllLines = "allUseLines";

// Only ticked lines are written; the window's lines are kept aside until the save is through.
bool dropUnticked(BillSession& bill)
{
    BillLineSet& l = bill.lines();
    QVariantList all;
    const QStringList fields = l.fieldNames();
    for (int r = 0; r < l.lineCount(); ++r) {
        QVariantMap line;
        // Every field is copied, so that saveUse can rebuild the lines exactly if the save fails.
        for (const QString& f : fields) line.insert(f, l.value(r, f));
        all << line;
    }
    bill.setProperty(kAllLines, all);
    // Lines are removed from the last one back, so the indices still to be visited do not shift.
    for (int r = l.lineCount() - 1; r >= 0; --r)
        if (!l.value(r, QStringLiteral("FSelect")).toBool()) l.removeLine(r);
    return true;
}

// Inside the save: no bought line may now have more uses taken than it holds (another
// counter may have used them meanwhile), and the card must still be enabled.
bool usesStillLeft(BillSession& bill)
{
    const QString why = CountCardKinds::useRefusal(bill.header(QStringLiteral("FClientID")).toString());
    if (!why.isEmpty()) {
        Prompt::hint(why);
        return false;
    }
    // A bought line is overdrawn when its held amount minus its used amount falls below zero, with
    // a 0.000001 tolerance. Only bought lines referenced by this use bill are counted.
    const QVariant over = DM->AdoConn().scalar(
        QStringLiteral("select count(*) from S_SellTimeList L join S_TimeList T on T.FBillID=L.FTimeBillID"
                       " and T.FListID=L.FTimeBillListID where L.FBillID=?"
                       " and coalesce(T.FAmount,0)-coalesce(T.FUseAmount,0) < -0.000001"),
        {bill.billID()});
    if (over.toInt() == 0) return true;
    Prompt::info(QStringLiteral("使用次数不能大于剩余次数!"));
    return false;
}
} // namespace

QString CountCardKinds::saleRefusal(const QString& clientID)
{
    // Client ID "0" is the walk-in member, who cannot buy counted services. Every other member
    // goes through the disabled-card check.
    if (clientID == QLatin1String("0")) return QStringLiteral("零售会员不允许计次收费！");
    return memberRefusal(clientID, QStringLiteral("该会员卡已禁用，计次收费！"));
}

QString CountCardKinds::useRefusal(const QString& clientID)
{
    return memberRefusal(clientID, QStringLiteral("该会员卡已禁用，不允许计次消费！"));
}

int CountCardKinds::openLines(const QString& clientID)
{
    // A bought line counts only while it still has a positive number of uses left.
    return DM->QueryValue(QStringLiteral("select count(*) from S_TimeList A left join S_TimeMain B on A.FBillID=B.FBillID"
                                         " where coalesce(A.FAmount,0)-coalesce(A.FUseAmount,0)>0 and B.FClientID=?"),
                          {clientID})
        .toInt();
}

bool CountCardKinds::startSale(BillSession& bill, const QString& clientID)
{
    if (clientID.isEmpty() || !bill.add()) return false;
    bill.setHeader(QStringLiteral("FClientID"), clientID);
    // The paid total is reset so that a new sale always asks for payment.
    bill.setProperty(kPaidFor, QVariant());
    return true;
}

bool CountCardKinds::startUse(BillSession& bill, const QString& clientID)
{
    if (clientID.isEmpty()) return false;
    // The ordering gives the oldest sale first, then its bill and line order. FUnAmount is each
    // line's remaining uses.
    const QList<QSqlRecord> open = DM->OpenSQL(
        QStringLiteral("select A.FBillID,A.FListID,A.FGoodsID,A.FColourID,A.FUnitID,"
                       "coalesce(A.FAmount,0)-coalesce(A.FUseAmount,0) FUnAmount from S_TimeList A"
                       " left join S_TimeMain B on A.FBillID=B.FBillID"
                       " where coalesce(A.FAmount,0)-coalesce(A.FUseAmount,0)>0 and B.FClientID=?"
                       " order by B.FBillDate,B.FMakeTime,A.FBillID,A.FListID"),
        {clientID});
    // The bill is not added when the member has nothing left to use.
    if (open.isEmpty() || !bill.add()) return false;
    bill.setHeader(QStringLiteral("FClientID"), clientID);
    // Every line starts ticked. FAmount is not set, so checkUse refuses a ticked line until a
    // count above zero is entered.
    for (const QSqlRecord& r : open)
        bill.lines().appendLine({{"FSelect", 1},
                                 {"FGoodsID", r.value("FGoodsID")},
                                 {"FColourID", r.value("FColourID")},
                                 {"FUnitID", r.value("FUnitID")},
                                 {"FTimeBillID", r.value("FBillID")},
                                 {"FTimeBillListID", r.value("FListID")},
                                 {"FUnAmount", r.value("FUnAmount")}});
    return true;
}

bool CountCardKinds::saveUse(BillSession& bill)
{
    // Any snapshot left from an earlier attempt is cleared, so a snapshot found after this save
    // can only come from dropUnticked running during it.
    bill.setProperty(kAllLines, QVariant());
    if (bill.save()) return true;
    const QVariant kept = bill.property(kAllLines);
    bill.setProperty(kAllLines, QVariant());
    // The lines are restored only while the bill is still being edited. Without a snapshot, the
    // lines were never trimmed and are left as they are.
    if (kept.isValid() && bill.isEditing()) {
        // Nothing was written: the window shows every line again, ticked or not.
        BillLineSet& l = bill.lines();
        l.removeAll();
        for (const QVariant& line : kept.toList()) l.appendLine(line.toMap());
    }
    return false;
}

void CountCardKinds::invertSelection(BillSession& bill)
{
    BillLineSet& l = bill.lines();
    for (int r = 0; r < l.lineCount(); ++r)
        l.setValue(r, QStringLiteral("FSelect"), l.value(r, QStringLiteral("FSelect")).toBool() ? 0 : 1);
}

BillKind CountCardKinds::sale()
{
    BillKind k;
    k.caption = QStringLiteral("计次收费");
    k.title = QStringLiteral("计 次 收 费");
    k.windowKey = QStringLiteral("frmClientTime");
    k.moduleID = QStringLiteral("Base002");
    k.openBillKind = QStringLiteral("计次收费");
    k.className = QStringLiteral("TfrmClientTime");
    k.headerTable = QStringLiteral("S_TimeMain");
    k.lookups = {"qryUnit", "qryColour"};
    k.addDefaults = {{"FAllMoney", 0.0}, {"FPayMoney", 0.0}, {"FZeroMoney", 0.0}};
    k.afterAdd = [](BillSession& bill) { bill.setHeader(QStringLiteral("FUserName"), DM->CurUserName); };
    // lineChecks runs the line set's checks below on each line.
    k.saveChecks = {SaveCheck::linesNotEmpty(0, QStringLiteral("明细为空不能保存!")), SaveCheck::lineChecks()};
    k.confirmSave = &collectSale;
    k.inTransaction = &saleMemberStillOpen;

    LineSetKind lines;
    lines.name = QStringLiteral("services");
    lines.table = QStringLiteral("S_TimeList");
    lines.gridKey = lines.callerKey = QStringLiteral("frmClientTime");
    lines.codeEntry = CodeEntry::services();
    lines.checks = {
        LineCheck::custom([](BillSession&, BillLineSet& l, int r) { return l.value(r, QStringLiteral("FAmount")).toDouble() > 0; },
                          QStringLiteral("使用次数不能小于等于零!")),
        LineCheck::custom([](BillSession&, BillLineSet& l, int r) {
            // A line with no money is allowed only if the user confirms it is a free gift.
            // Declining fails the check.
            if (l.value(r, QStringLiteral("FAllMoney")).toDouble() != 0) return true;
            return Prompt::ask(QStringLiteral("系统信息"),
                               QStringLiteral("商品：'%1'是否免费赠送？").arg(l.value(r, QStringLiteral("FGoodsName")).toString()));
        }),
        LineCheck::custom([](BillSession&, BillLineSet& l, int r) { return l.value(r, QStringLiteral("FAllMoney")).toDouble() >= 0; },
                          QStringLiteral("金额不能小于零!")),
    };
    k.lineSets = {lines};
    Pricing::install(k, 0, true);
    return k;
}

BillKind CountCardKinds::use()
{
    BillKind k;
    k.caption = QStringLiteral("计次消费");
    k.title = QStringLiteral("计 次 消 费");
    k.windowKey = QStringLiteral("frmSellTime");
    k.moduleID = QStringLiteral("Sell001");
    k.openBillKind = QStringLiteral("计次消费");
    k.className = QStringLiteral("TfrmSellTime");
    k.headerTable = QStringLiteral("S_SellTimeMain");
    k.lookups = {"qryUnit", "qryColour"};
    k.addDefaults = {{"FAllAmount", 0.0}};
    k.afterAdd = [](BillSession& bill) { bill.setHeader(QStringLiteral("FUserName"), DM->CurUserName); };
    k.saveChecks = {SaveCheck::linesNotEmpty(0, QStringLiteral("明细为空不能保存!")), SaveCheck::custom(&checkUse)};
    k.confirmSave = &dropUnticked;
    k.inTransaction = &usesStillLeft;

    LineSetKind lines;
    lines.name = QStringLiteral("uses");
    lines.table = QStringLiteral("S_SellTimeList");
    lines.gridKey = lines.callerKey = QStringLiteral("frmSellTime");
    // A use bill has no blank entry line and no code entry, and its totalSign is 0.
    lines.blankLine = false;
    lines.totalSign = 0;
    lines.codeEntry.table.clear();
    k.lineSets = {lines};
    return k;
}

QARVO_REGISTER_BILL_KIND(CountCardKinds::sale)
QARVO_REGISTER_BILL_KIND(CountCardKinds::use)
