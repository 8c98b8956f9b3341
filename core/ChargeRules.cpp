#include "core/ChargeRules.h"

#include <QLocale>
#include <cmath>

namespace {
QString fixed2(double v)
{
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
    QString s = fixed2(value);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

Charge::State Charge::open(double due, double balance)
{
    State s;
    s.due = due;
    s.balance = balance;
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
    s.cardMoney = ticked ? money(s.balance < s.due ? s.balance : s.due) : QString();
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
    s.payMoney = money(cardPart ? s.due - num(s.cardMoney) : s.due);
    s.zeroMoney = QStringLiteral("0");
    s.bankID = kCashAccount;
}

void Charge::recomputeChange(State& s)
{
    if (!s.cash) return;
    const double card = s.card && !empty(s.cardMoney) ? num(s.cardMoney) : 0;
    s.zeroMoney = fixed2(num(s.payMoney) + card - s.due);
}

std::optional<Charge::Refusal> Charge::check(State& s)
{
    recomputeChange(s);
    if (s.card) {
        if (empty(s.cardMoney)) return Refusal{QStringLiteral("储值卡结帐金额不能为空！"), QStringLiteral("TxtCardMoney")};
        if (num(s.cardMoney) <= 0 && s.due > 0)
            return Refusal{QStringLiteral("储值卡结帐金额不能小于等于零！"), QStringLiteral("TxtCardMoney")};
        if (num(s.cardMoney) > s.balance + 0.005)
            return Refusal{QStringLiteral("储值卡结帐金额不能大于储值卡内金额！"), QStringLiteral("TxtCardMoney")};
    }
    if (s.cash) {
        if (empty(s.payMoney)) return Refusal{QStringLiteral("实收金额不能为空！"), QStringLiteral("TxtPayMoney")};
        if (num(s.payMoney) <= 0 && s.due > 0)
            return Refusal{QStringLiteral("实收金额不能小于等于零！"), QStringLiteral("TxtPayMoney")};
        if (empty(s.bankID)) return Refusal{QStringLiteral("帐户不能为空！"), QStringLiteral("TxtBankName")};
        if (num(s.zeroMoney) < 0) return Refusal{QStringLiteral("付款金额小等于应收金额！"), QStringLiteral("TxtPayMoney")};
    }
    double total = 0;
    if (s.card) total += num(s.cardMoney);
    if (s.cash) total += num(s.payMoney) - num(s.zeroMoney);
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
    return r;
}

ChargeService& ChargeService::current() { return g_current ? *g_current : g_default; }
void ChargeService::install(ChargeService* service) { g_current = service; }
