/*
 * Splits an amount due between vouchers, a stored-value card and cash, holding the entered amounts
 * as text in Charge::State the way a form holds them. open() picks the first split from the due
 * amount and the card balance. tickVoucher, tickCard, tickCash and voucherChanged propose the
 * remaining parts again after each change. check() validates in a fixed order and returns the
 * first refusal with a field to focus, and result() copies out only the ticked parts.
 * ChargeService::current() gives the installed service or a default whose collect returns nothing.
 */
#include "core/ChargeRules.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
QString fixed2(double v)
{
    // Values within half a cent become 0 so a tiny negative does not print as "-0.00".
    if (std::fabs(v) < 0.005) v = 0;
    return QString::number(v, 'f', 2);
}
bool empty(const QString& s) { return s.trimmed().isEmpty(); }
double num(const QString& s) { return s.trimmed().toDouble(); }

class CancellingCharge : public ChargeService {
public:
    std::optional<Charge::Result> collect(double, double) override { return std::nullopt; }
};
CancellingCharge g_default;
ChargeService* g_current = nullptr;
} // namespace

QString Charge::money(double value)
{
    // Trailing zeros are dropped after rounding: 12.50 gives "12.5" and 12.00 gives "12".
    QString s = fixed2(value);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

double Charge::State::rest() const
{
    if (!voucher || empty(voucherMoney)) return due;
    // What is left after the vouchers, rounded to cents.
    return num(fixed2(due - num(voucherMoney)));
}

double Charge::voucherCover(double face, double count, double cap)
{
    if (face <= 0 || count <= 0) return 0;
    // A negative cap counts as 0: face 50, count 3 and cap 120 cover 120 rather than 150.
    return std::min(face * count, std::max(cap, 0.0));
}

namespace {
// Card and cash proposed again for what the vouchers leave; nothing left, no parts.
void proposeParts(Charge::State& s)
{
    // When vouchers cover everything, card and cash are both unticked.
    if (s.voucher && s.rest() <= 0.005) {
        Charge::tickCard(s, false);
        Charge::tickCash(s, false);
        return;
    }
    if (s.card) Charge::tickCard(s, true);
    // Cash is proposed when it is ticked, when there is no card, or when the card does not cover
    // the rest.
    if (s.cash || !s.card) Charge::tickCash(s, true);
    else if (s.card && num(s.cardMoney) < s.rest() - 0.005) Charge::tickCash(s, true);
}
} // namespace

void Charge::tickVoucher(State& s, bool ticked)
{
    s.voucher = ticked && !s.vouchers.isEmpty();
    if (!s.voucher) {
        s.voucherKind = -1;
        s.voucherFace.clear();
        s.voucherCount.clear();
        s.voucherMoney.clear();
    } else {
        s.voucherKind = 0;
        const Voucher& v = s.vouchers.first();
        s.voucherFace = v.faces.isEmpty() ? QString() : money(v.faces.first());
        s.voucherCount = QStringLiteral("1");
    }
    voucherChanged(s);
}

void Charge::voucherChanged(State& s)
{
    if (s.voucher && s.voucherKind >= 0 && s.voucherKind < s.vouchers.size())
        s.voucherMoney = money(voucherCover(num(s.voucherFace), num(s.voucherCount), s.vouchers.at(s.voucherKind).cap));
    proposeParts(s);
}

Charge::State Charge::open(double due, double balance, const QList<Voucher>& vouchers)
{
    State s;
    s.due = due;
    s.balance = balance;
    s.vouchers = vouchers;
    // A negative due goes to the card; with a balance the card is ticked and cash is added when
    // the due exceeds it; with no balance the card is disabled.
    if (due < 0) {
        tickCard(s, true);
    } else if (balance > 0) {
        tickCard(s, true);
        if (due > balance) tickCash(s, true);
    } else {
        s.cardEnabled = false;
        tickCash(s, true);
    }
    return s;
}

void Charge::tickCard(State& s, bool ticked)
{
    s.card = ticked;
    // The card takes the smaller of balance and rest: balance 30 against rest 50 gives card 30,
    // and tickCash then proposes 20.
    s.cardMoney = ticked ? money(s.balance < s.rest() ? s.balance : s.rest()) : QString();
}

void Charge::tickCash(State& s, bool ticked)
{
    s.cash = ticked;
    if (!ticked) {
        s.payMoney.clear();
        s.zeroMoney.clear();
        s.bankID.clear();
        return;
    }
    const bool cardPart = s.card && !empty(s.cardMoney);
    s.payMoney = money(cardPart ? s.rest() - num(s.cardMoney) : s.rest());
    s.zeroMoney = QStringLiteral("0");
    s.bankID = kCashAccount;
}

void Charge::recomputeChange(State& s)
{
    if (!s.cash) return;
    const double card = s.card && !empty(s.cardMoney) ? num(s.cardMoney) : 0;
    // Change is paid plus card minus rest; a negative value means underpayment.
    s.zeroMoney = fixed2(num(s.payMoney) + card - s.rest());
}

std::optional<Charge::Refusal> Charge::check(State& s)
{
    if (s.voucher) {
        const QString count = QStringLiteral("TxtVoucherCount");
        if (s.voucherKind < 0 || s.voucherKind >= s.vouchers.size())
            return Refusal{QStringLiteral("请选择抵用券！"), QStringLiteral("cbVoucher")};
        if (num(s.voucherFace) <= 0) return Refusal{QStringLiteral("抵用券面额不能为空！"), QStringLiteral("cbVoucherFace")};
        const double n = num(s.voucherCount);
        if (n < 1 || n != std::floor(n)) return Refusal{QStringLiteral("抵用券张数必须为正整数！"), count};
        // A count is too many when one fewer voucher already reaches the cap: face 50 and cap 120
        // allow 3 (100 is below 120) but refuse 4 (150).
        if ((n - 1) * num(s.voucherFace) >= s.vouchers.at(s.voucherKind).cap - 0.005)
            return Refusal{QStringLiteral("抵用券张数过多，超出可抵用商品金额！"), count};
        s.voucherMoney = money(voucherCover(num(s.voucherFace), n, s.vouchers.at(s.voucherKind).cap));
    }
    recomputeChange(s);
    if (s.card) {
        if (empty(s.cardMoney)) return Refusal{QStringLiteral("储值卡结帐金额不能为空！"), QStringLiteral("TxtCardMoney")};
        if (num(s.cardMoney) <= 0 && s.rest() > 0)
            return Refusal{QStringLiteral("储值卡结帐金额不能小于等于零！"), QStringLiteral("TxtCardMoney")};
        if (num(s.cardMoney) > s.balance + 0.005)
            return Refusal{QStringLiteral("储值卡结帐金额不能大于储值卡内金额！"), QStringLiteral("TxtCardMoney")};
    }
    if (s.cash) {
        if (empty(s.payMoney)) return Refusal{QStringLiteral("实收金额不能为空！"), QStringLiteral("TxtPayMoney")};
        if (num(s.payMoney) <= 0 && s.rest() > 0)
            return Refusal{QStringLiteral("实收金额不能小于等于零！"), QStringLiteral("TxtPayMoney")};
        if (empty(s.bankID)) return Refusal{QStringLiteral("帐户不能为空！"), QStringLiteral("TxtBankName")};
        if (num(s.zeroMoney) < 0) return Refusal{QStringLiteral("付款金额小等于应收金额！"), QStringLiteral("TxtPayMoney")};
    }
    double total = 0;
    if (s.voucher) total += num(s.voucherMoney);
    if (s.card) total += num(s.cardMoney);
    if (s.cash) total += num(s.payMoney) - num(s.zeroMoney);
    // The parts are compared to the due amount as two-decimal text, so differences below half a
    // cent pass.
    if (fixed2(total) != fixed2(s.due))
        return Refusal{QStringLiteral("付款金额不等于应收金额！"), s.cash ? QStringLiteral("TxtPayMoney") : QStringLiteral("TxtCardMoney")};
    return std::nullopt;
}

Charge::Result Charge::result(const State& s)
{
    Result r;
    r.cardMoney = s.card ? s.cardMoney.trimmed() : QString();
    if (s.cash) {
        r.cashMoney = s.payMoney.trimmed();
        r.zeroMoney = s.zeroMoney.trimmed();
        r.bankID = s.bankID;
    }
    if (s.voucher && s.voucherKind >= 0 && s.voucherKind < s.vouchers.size()) {
        r.voucherBillID = s.vouchers.at(s.voucherKind).billID;
        r.voucherFace = s.voucherFace.trimmed();
        r.voucherCount = s.voucherCount.trimmed();
        r.voucherMoney = s.voucherMoney;
    }
    return r;
}

ChargeService& ChargeService::current() { return g_current ? *g_current : g_default; }
// Installing null returns current() to the default service.
void ChargeService::install(ChargeService* service) { g_current = service; }
