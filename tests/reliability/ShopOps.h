#pragma once
// Shop operations for the reliability tests, saved through the same bill routines the
// windows use: a small shop fixture and one random operation at a time.
#include "core/ChargeRules.h"
#include "core/Prompt.h"

#include <QHash>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace ShopOps {

// Answers every question Yes except the negative-stock detail question, and counts what it
// was shown: refusals the user would read, and failures (a save that did not get through for
// a reason other than a rule of the shop).
class CountingPrompt : public Prompt {
public:
    CountingPrompt() { Prompt::install(this); }
    ~CountingPrompt() override { Prompt::install(nullptr); }
    Answer show(const QString& caption, const QString& text, Icon icon, Buttons buttons) override;

    QHash<QString, int> shown;   // text → times
    int failures() const;        // "单据保存失败!", "执行失败!!!", database messages
    QStringList failureTexts() const;
};

// Pays at the front counter as the payment dialog proposes: the card up to its balance, the
// rest in cash (installed while it lives).
class CounterCharge : public ChargeService {
public:
    CounterCharge() { install(this); }
    ~CounterCharge() override { install(nullptr); }
    std::optional<Charge::Result> collect(double due, double balance) override;
};

// Units, a warehouse, a provider, a bank, members and goods with an opening purchase, so
// that sales find stock; a counted service, and every member with a little money on the card
// and a count card of a few uses. `goods` goods, `members` members.
void createShop(int goods = 6, int members = 4);

enum class Op { Buy, BuyReturn, Sell, SellReturn, Receipt, Payment, Move, Lose, EditLast, DeleteLast, SellScarce, BuyScarce,
                PosByCard, TopUp, CountUse, CountSale, Count };
const char* opName(Op op);

// Runs one operation with random choices; true when a bill was stored (refusals by the
// shop's rules return false and are counted by the prompt).
bool run(Op op, QRandomGenerator& rng);
// `scarce`: most operations sell the first goods one by one and few buy it, and the card
// operations meet on the first member's balance and count card, so that the workstations
// compete for the last units, the last yuan on the card and the last use.
Op randomOp(QRandomGenerator& rng, bool scarce = false);

// Structural soundness of the stored bills: one text line per fault (headers without lines
// where a kind needs lines, lines without a header, a bill number given twice, negative stock
// when it is not allowed, a card balance below zero, a count card used more than bought).
QStringList structuralFaults();

} // namespace ShopOps
