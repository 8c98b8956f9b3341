#pragma once
#include <QString>
#include <optional>

// The payment dialog "收款" as rules: which boxes it ticks for an amount due and a card
// balance, what ticking and leaving fields propose, and the checks of its OK. The dialog
// (frameworks/TfrmChargeMoney) only wires its controls to these.
namespace Charge {

// What the dialog's boxes hold.
struct State {
    double due = 0;     // 应收金额
    double balance = 0; // card balance; 0 when the card cannot pay
    bool cardEnabled = true;
    bool card = false;  // "存储卡结帐："
    QString cardMoney;
    bool cash = false;  // "现金、信用卡结帐"
    QString payMoney;   // 实收
    QString zeroMoney;  // 找零
    QString bankID;     // 帐户
};

// What the opener reads after OK, each as text; empty when its box was empty.
struct Result {
    QString cardMoney, cashMoney, zeroMoney, bankID;
    double card() const { return cardMoney.toDouble(); }
    double cash() const { return cashMoney.toDouble(); }
    double zero() const { return zeroMoney.toDouble(); }
    // Card part + cash part − change.
    double paid() const { return card() + cash() - zero(); }
};

// A refused OK: the message (caption "系统提示") and the box that gets the focus
// ("TxtCardMoney", "TxtPayMoney", "TxtBankName").
struct Refusal {
    QString message;
    QString focus;
};

// The cash account proposed for the cash part.
inline const QString kCashAccount = QStringLiteral("001");

// Amounts as the boxes show them: at most two decimals, no trailing zeros.
QString money(double value);

State open(double due, double balance);
void tickCard(State& s, bool ticked);
void tickCash(State& s, bool ticked);
// Leaving the paid amount (and OK): change = paid + card part − due, "0.00".
void recomputeChange(State& s);
// OK: recomputes the change, then runs the checks in order; nullopt when all pass.
std::optional<Refusal> check(State& s);
Result result(const State& s);

} // namespace Charge

// Collects a payment for a bill: the payment dialog in the programs, a script in tests.
class ChargeService {
public:
    virtual ~ChargeService() = default;
    // nullopt when the cashier cancelled.
    virtual std::optional<Charge::Result> collect(double due, double balance) = 0;
    static ChargeService& current();
    static void install(ChargeService* service); // not owned; nullptr restores the default (cancels)
};
