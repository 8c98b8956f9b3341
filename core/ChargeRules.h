#pragma once
#include <QList>
#include <QString>
#include <optional>

// The payment dialog "收款" as rules: which boxes it ticks for an amount due and a card
// balance, what ticking and leaving fields propose, and the checks of its OK. The dialog
// (frameworks/TfrmChargeMoney) only wires its controls to these.
namespace Charge {

// A kind of cash voucher the bill may be paid with: valid on the bill's day, its face values,
// and how much of this bill it may cover (the money of the goods it may be spent on).
struct Voucher {
    QString billID; // S_CashMain
    QString name;
    QList<double> faces;
    double cap = 0;
};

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
    // "抵用券结帐：": one voucher kind, a face value and a count; they cover face × count, but
    // never more than the goods they may be spent on, and give no change.
    QList<Voucher> vouchers;
    bool voucher = false;
    int voucherKind = -1;
    QString voucherFace;
    QString voucherCount;
    QString voucherMoney; // what they cover (shown, not typed)
    // The amount the card and cash parts settle: due less the vouchers.
    double rest() const;
};

// What the opener reads after OK, each as text; empty when its box was empty.
struct Result {
    QString cardMoney, cashMoney, zeroMoney, bankID;
    QString voucherBillID, voucherFace, voucherCount, voucherMoney; // empty without vouchers
    double card() const { return cardMoney.toDouble(); }
    double cash() const { return cashMoney.toDouble(); }
    double zero() const { return zeroMoney.toDouble(); }
    double voucher() const { return voucherMoney.toDouble(); }
    // Card part + cash part − change: the money taken (vouchers are not money).
    double paid() const { return card() + cash() - zero(); }
};

// A refused OK: the message (caption "系统提示") and the box that gets the focus
// ("TxtCardMoney", "TxtPayMoney", "TxtBankName", "TxtVoucherCount").
struct Refusal {
    QString message;
    QString focus;
};

// The cash account proposed for the cash part.
inline const QString kCashAccount = QStringLiteral("001");

// Amounts as the boxes show them: at most two decimals, no trailing zeros.
QString money(double value);

State open(double due, double balance, const QList<Voucher>& vouchers = {});
void tickCard(State& s, bool ticked);
void tickCash(State& s, bool ticked);
// Ticking "抵用券结帐：" proposes the first kind, its first face value and one voucher; the card
// and cash parts are proposed again for what is left.
void tickVoucher(State& s, bool ticked);
// The kind, face value or count changed: what the vouchers cover, then card and cash again.
void voucherChanged(State& s);
// What `count` vouchers of `face` cover of goods worth `cap`.
double voucherCover(double face, double count, double cap);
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
    // With vouchers the bill may be paid with; without any it is the plain collect.
    virtual std::optional<Charge::Result> collectWithVouchers(double due, double balance, const QList<Charge::Voucher>& vouchers)
    {
        Q_UNUSED(vouchers);
        return collect(due, balance);
    }
    static ChargeService& current();
    static void install(ChargeService* service); // not owned; nullptr restores the default (cancels)
};
