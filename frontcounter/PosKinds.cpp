/*
 * Defines the front-counter sale bill kind: a header in S_PosMain, goods and service lines in
 * S_PosList and voucher lines in S_PosVoucher. updateTotals sets the header total from the lines'
 * rounded money and the discount, and sets the points earned. On save, collect asks for the
 * payment once per total and writes the money split to the header. Inside the transaction,
 * cardStillCovers checks the member's card again. start begins a new sale for a member and clears
 * any remembered payment.
 */
#include "frontcounter/PosKinds.h"

#include "core/BillKinds.h"
#include "core/BillSession.h"
#include "core/ChargeRules.h"
#include "core/DataModule.h"
#include "core/Pricing.h"
#include "core/PromotionRules.h"
#include "core/Prompt.h"
#include "core/Vouchers.h"
#include "database/DecimalPlaces.h"

#include <cmath>

namespace {
// A bill property that holds the total the last payment was taken for.
const char* kPaidFor = "paidFor";

bool isStockGoods(const QString& goodsID)
{
    return DM->QueryValue(QStringLiteral("select coalesce(FProperty,0) from Bs_GoodsInfo where FGoodsID=?"), {goodsID})
        == QLatin1String("1");
}

// The payment, asked once per total: a save that failed after the money was taken does
// not ask again for the same total.
bool collect(BillSession& bill)
{
    PosKinds::updateTotals(bill);
    const double due = bill.header("FAllMoney").toDouble();
    const QVariant paidFor = bill.property(kPaidFor);
    // A total within half a cent of the one already paid is not charged again. If 128 was paid and
    // the save failed, retrying at 128 skips payment, but a change to 130 asks again.
    if (paidFor.isValid() && std::fabs(paidFor.toDouble() - due) < 0.005) return true;
    Charge::Result r;
    // A zero total asks for no payment and records a default result in the header.
    if (due != 0) {
        const QList<Charge::Voucher> vouchers =
            Vouchers::offered(PromotionRules::dayOf(bill.header("FBillDate")), bill.lines(PosKinds::kGoods));
        const auto got = ChargeService::current().collectWithVouchers(
            due, PosKinds::spendable(bill.header("FClientID").toString()), vouchers);
        // A refused or cancelled payment stops the save.
        if (!got) return false;
        r = *got;
    }
    Vouchers::record(bill.lines(PosKinds::kVouchers), r);
    bill.setHeader("FVoucherMoney", r.voucher());
    bill.setHeader("FCardMoney", r.card());
    bill.setHeader("FCashMoney", r.cash());
    bill.setHeader("FZeroMoney", r.zero());
    bill.setHeader("FPayMoney", r.paid());
    bill.setHeader("FBankID", r.bankID.isEmpty() ? QVariant() : QVariant(r.bankID));
    bill.setProperty(kPaidFor, due);
    return true;
}

// Inside the save: the card part against what the member's card holds now (the database has
// just taken it off), and a card disabled meanwhile.
bool cardStillCovers(BillSession& bill)
{
    // A sale with no card part needs no card check.
    if (bill.header("FCardMoney").toDouble() <= 0) return true;
    const QList<QSqlRecord> rows = DM->AdoConn().rows(
        QStringLiteral("select FCardMoney, coalesce(FEnable,0) from Bs_ClientInfo where FClientID=?"), {bill.header("FClientID")});
    QString message;
    if (rows.isEmpty()) message = QStringLiteral("会员不存在，请重新查询！");
    else if (rows.first().value(1).toInt() != 0) message = QStringLiteral("该会员卡已禁用，不允许使用卡内余额！");
    else if (rows.first().value(0).toDouble() < -0.005) message = QStringLiteral("储值卡结帐金额不能大于储值卡内金额！");
    if (message.isEmpty()) return true;
    // Clearing the paid total makes the next save attempt ask for payment again.
    bill.setProperty(kPaidFor, QVariant()); // the payment has to be taken again
    Prompt::hint(message);
    return false;
}
} // namespace

double PosKinds::total(const BillSession& bill)
{
    // The lines' money as the sale and the receipt show it (to the shop's money places, half
    // away from zero), so that the total is the sum the customer sees.
    const int places = DecimalPlaces::current().placesOf(DecimalPlaces::Amount);
    const BillLineSet& lines = bill.lines();
    long double sum = 0;
    for (int r = 0; r < lines.lineCount(); ++r)
        if (!lines.isBlank(r)) sum += DecimalPlaces::roundTo(lines.value(r, QStringLiteral("FAllMoney")).toDouble(), places);
    double discount = bill.header(QStringLiteral("FDiscount")).toDouble();
    // A zero discount means no discount. For example, lines of 50 and 30 at discount 90 give 80 ×
    // 90 / 100 = 72.
    if (discount == 0) discount = 100;
    double t = static_cast<double>(sum);
    if (t != 0) t = t * discount / 100;
    return DecimalPlaces::roundTo(t, 2);
}

int PosKinds::points(double total, int moneyMark)
{
    // Points are the total divided by the money per point, rounded half away from zero. A total of
    // 125 with a mark of 10 gives 13, and a negative total gives negative points.
    if (moneyMark <= 0 || total == 0) return 0;
    return static_cast<int>(std::round(total / moneyMark));
}

void PosKinds::updateTotals(BillSession& bill)
{
    // Totals change only while the bill is being edited.
    if (!bill.isEditing()) return;
    const double t = total(bill);
    bill.setHeader(QStringLiteral("FAllMoney"), t);
    bill.setHeader(QStringLiteral("FAllMark"), points(t, bill.header(QStringLiteral("FMoneyMark")).toInt()));
}

bool PosKinds::isBarCodeOnly(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return false;
    // A typed text that is a goods code is never treated as a bar code. It counts as a bar code
    // only when exactly one goods item has it.
    if (DM->QueryValue(QStringLiteral("select count(*) from Bs_GoodsInfo where FGoodsCode=?"), {t}).toInt() > 0) return false;
    return DM->QueryValue(QStringLiteral("select count(*) from Bs_GoodsInfo where FBarCode=?"), {t}).toInt() == 1;
}

double PosKinds::spendable(const QString& clientID)
{
    const QList<QSqlRecord> rows = DM->OpenSQL(
        QStringLiteral("select FCardMoney, coalesce(FEnable,0) from Bs_ClientInfo where FClientID=?"), {clientID});
    if (rows.isEmpty() || rows.first().value(1).toInt() != 0) return 0;
    return rows.first().value(0).toDouble();
}

bool PosKinds::start(BillSession& bill, const QString& clientID)
{
    // An empty client or a failed add starts nothing. A new bill forgets any earlier paid total so
    // that its payment is always asked.
    if (clientID.isEmpty() || !bill.add()) return false;
    bill.setHeader(QStringLiteral("FClientID"), clientID);
    bill.setProperty(kPaidFor, QVariant());
    return true;
}

BillKind PosKinds::sale()
{
    BillKind k;
    k.caption = QStringLiteral("前台销售");
    k.title = QStringLiteral("前 台 销 售");
    k.windowKey = QStringLiteral("frmPosSellMain");
    k.moduleID = QStringLiteral("Sell001");
    k.openBillKind = QStringLiteral("会员销售");
    k.className = QStringLiteral("TfrmPosSellMain");
    k.headerTable = QStringLiteral("S_PosMain");
    k.lookups = {"qryUnit", "qryColour", "qryStock", "qryEmployee"};
    k.addDefaults = {{"FDiscount", 100.0}, {"FAllMoney", 0.0}, {"FAllMark", 0},     {"FCardMoney", 0.0},
                     {"FCashMoney", 0.0}, {"FZeroMoney", 0.0}, {"FPayMoney", 0.0}, {"FVoucherMoney", 0.0}};
    k.afterAdd = [](BillSession& bill) {
        bill.setHeader(QStringLiteral("FUserName"), DM->CurUserName);
        bill.setHeader(QStringLiteral("FStockID"),
                       DM->QueryValue(QStringLiteral("select FStockID from Bs_StockInfo where coalesce(FDefault,0)=1 order by FStockID")));
        bill.setHeader(QStringLiteral("FMoneyMark"), DM->MoneyMark.toInt());
    };
    k.saveChecks = {SaveCheck::linesNotEmpty(0, QStringLiteral("明细为空不能保存!")), SaveCheck::lineChecks()};
    k.confirmSave = &collect;
    k.inTransaction = &cardStillCovers;
    k.printTitleSql = QStringLiteral("SELECT FClientCode AS 会员卡号, FClientName AS 车主姓名 FROM Bs_ClientInfo WHERE FClientID=:FClientID");

    LineSetKind lines = LineSetKind::goods(QStringLiteral("S_PosList"), QStringLiteral("frmPosSellMain"));
    lines.totalSign = 0; // the total is rounded and discounted by updateTotals
    lines.codeEntry = CodeEntry::goodsAndServices();
    lines.stock = {QStringLiteral("FStockID"), QStringLiteral("-FAmount"), QStringLiteral("-FAmount"), QStringLiteral("FAmount"), {}};
    lines.checks = {
        LineCheck::notZero(QStringLiteral("FAmount"), QStringLiteral("数量不能等于零!")),
        LineCheck::custom(
            [](BillSession&, BillLineSet& l, int r) {
                // A warehouse is required only for goods whose FProperty is 1; services pass
                // without one.
                return !l.value(r, QStringLiteral("FStockID")).toString().isEmpty()
                    || !isStockGoods(l.value(r, QStringLiteral("FGoodsID")).toString());
            },
            QStringLiteral("出货仓库不能为空!")),
        LineCheck::custom([](BillSession&, BillLineSet& l, int r) {
            // A line with zero money needs the cashier to confirm it as a free gift, and answering
            // no stops the save.
            if (l.value(r, QStringLiteral("FAllMoney")).toDouble() != 0) return true;
            return Prompt::ask(QStringLiteral("系统信息"),
                               QStringLiteral("商品：'%1'是否免费赠送？").arg(l.value(r, QStringLiteral("FGoodsName")).toString()));
        }),
    };
    // Cash vouchers the sale was paid with, written by the payment.
    LineSetKind vouchers;
    vouchers.name = QStringLiteral("vouchers");
    vouchers.caption = QStringLiteral("抵用券");
    vouchers.table = QStringLiteral("S_PosVoucher");
    // Voucher lines have no blank entry line; collect fills them through Vouchers::record.
    vouchers.blankLine = false;
    vouchers.filledBy = QStringLiteral("FCashBillID");
    vouchers.goodsDisplay = false;
    vouchers.totalSign = 0;
    vouchers.codeEntry.table.clear();
    k.lineSets = {lines, vouchers};
    // Pricing is installed on the goods line set.
    Pricing::install(k, kGoods);
    return k;
}

QARVO_REGISTER_BILL_KIND(PosKinds::sale)
