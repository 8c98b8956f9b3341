/*
 * Builds a small shop fixture and drives random shop operations through BillSession, with the same
 * load, add, fill, save or cancel sequence for each bill kind. Each helper returns true only when
 * the bill's save succeeds; a failed save is followed by cancel. run maps an Op to its helper,
 * randomOp chooses Ops by fixed weights, and structuralFaults checks the stored tables afterwards.
 * CountingPrompt and CounterCharge install themselves on construction and uninstall on
 * destruction, so one must stay in scope while operations run.
 */
#include "tests/reliability/ShopOps.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "core/TopUp.h"
#include "frontcounter/PosKinds.h"
#include "members/CountCardKinds.h"
#include "purchasing/PaymentKinds.h"
#include "purchasing/PurchaseKinds.h"
#include "sales/ReceiptKinds.h"
#include "sales/SalesKinds.h"
#include "stock/StockKinds.h"

#include <QDate>

namespace ShopOps {

namespace {
// Substrings searched case-insensitively in each shown text; a text containing any one of them is
// reported as a failure.
const QStringList kFailureMarks = {QStringLiteral("失败"), QStringLiteral("locked"), QStringLiteral("deadlock"),
                                   QStringLiteral("SQL"), QStringLiteral("syntax")};

// Returns an empty string for an empty list; returnOf, editOne and deleteOne treat an empty pick
// as nothing to do.
QString pick(QRandomGenerator& rng, const QStringList& from) { return from.isEmpty() ? QString() : from.at(rng.bounded(int(from.size()))); }

// Collects the first column of every returned row as text, with p bound to the statement's
// placeholders.
QStringList column(const QString& sql, const Params& p = {})
{
    QStringList out;
    for (const QSqlRecord& r : DM->OpenSQL(sql, p)) out << r.value(0).toString();
    return out;
}

QString today() { return DM->GetServerDate(); }

// Fills the blank last line of `set` with goods `code` and quantity `amount`.
bool addLine(BillSession& bill, const QString& code, double amount, int set = 0)
{
    // The last line of a set is taken as the blank entry line: with 3 lines the code goes into row
    // 2. If code entry is refused, false is returned and the amount is not set.
    const int row = bill.lines(set).lineCount() - 1;
    if (!bill.enterCode(set, row, QStringLiteral("商品编号"), code)) return false;
    bill.lines(set).setValue(row, "FAmount", amount);
    return true;
}

// Adds a bill for the partner with random stocked goods (FProperty=1), each quantity drawn from
// low to high inclusive. For example, low 3 and high 12 gives bounded(10) plus 3, so 3 to 12. A
// refused line is ignored; only the save result counts.
bool goodsBill(const BillKind& kind, const QString& partnerField, const QString& partner, QRandomGenerator& rng, int low,
               int high)
{
    BillSession bill(kind);
    bill.load();
    if (!bill.add()) return false;
    bill.setHeader(partnerField, partner);
    const QStringList goods = column(QStringLiteral("SELECT FGoodsCode FROM Bs_GoodsInfo WHERE FProperty=1 ORDER BY FGoodsCode"));
    // bounded(3) yields 0 to 2, so each bill gets 1 to 3 lines.
    const int lines = 1 + rng.bounded(3);
    for (int l = 0; l < lines; ++l) addLine(bill, pick(rng, goods), low + rng.bounded(high - low + 1));
    if (bill.save()) return true;
    bill.cancel();
    return false;
}

// Returns one unit of the first open line of a randomly chosen source bill, to the same partner as
// that source.
bool returnOf(const BillKind& kind, const QString& sourceTable, const QString& partnerField, QRandomGenerator& rng)
{
    const QStringList sources = column(QStringLiteral("SELECT FBillID FROM %1 ORDER BY FBillID").arg(sourceTable));
    const QString source = pick(rng, sources);
    if (source.isEmpty()) return false;
    BillSession bill(kind);
    bill.load();
    if (!bill.add()) return false;
    bill.setHeader(partnerField,
                   DM->QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE FBillID=?").arg(partnerField, sourceTable), {source}));
    const QSqlRecord line = TakeOver::lines(bill.lineKind().takeOver, source).value(0);
    // At least one open unit is required. Otherwise the bill that was just added is cancelled.
    if (line.isEmpty() || line.value("FOpenAmount").toDouble() < 1 || !TakeOver::take(bill, 0, line, true)) {
        bill.cancel();
        return false;
    }
    // Row 0 is the taken-over line; its quantity is forced to 1.
    bill.lines().setValue(0, "FAmount", 1);
    if (bill.save()) return true;
    bill.cancel();
    return false;
}

// Takes at most the first three open bills of the partner into a receipt or payment. The bank is
// fixed to bk1, which createShop inserts.
bool settle(const BillKind& kind, const SettlementTexts& texts, const QString& partner)
{
    const QList<QSqlRecord> open = Settlement::openBills(texts, partner);
    // A partner with nothing open yields false before any bill is added.
    if (open.isEmpty()) return false;
    BillSession bill(kind);
    bill.load();
    if (!bill.add()) return false;
    bill.setHeader(texts.partnerField, partner);
    bill.setHeader("FBankID", QStringLiteral("bk1"));
    Settlement::takeBills(bill, texts, open.mid(0, 3));
    // calculate runs after the bills are taken, so it sees the taken lines.
    Settlement::calculate(bill, texts);
    if (bill.save()) return true;
    bill.cancel();
    return false;
}

bool stockBill(const BillKind& kind, const QVariantMap& header, QRandomGenerator& rng)
{
    BillSession bill(kind);
    bill.load();
    if (!bill.add()) return false;
    // Copies every given header field in map order before the single line is added.
    for (auto it = header.begin(); it != header.end(); ++it) bill.setHeader(it.key(), it.value());
    const QStringList goods = column(QStringLiteral("SELECT FGoodsCode FROM Bs_GoodsInfo WHERE FProperty=1 ORDER BY FGoodsCode"));
    // One line of a random stocked goods, with 1 or 2 units.
    addLine(bill, pick(rng, goods), 1 + rng.bounded(2));
    if (bill.save()) return true;
    bill.cancel();
    return false;
}

// The bills an edit or a delete may pick: purchases and sales of this month.
struct Editable {
    BillKind kind;
    // Main table whose FBillID column lists the stored bills of kind.
    QString table;
};

Editable editable(QRandomGenerator& rng)
{
    // Purchases and sales are chosen with equal chance.
    return rng.bounded(2) ? Editable{PurchaseKinds::buy(), QStringLiteral("B_BuyMain")}
                          : Editable{SalesKinds::sell(), QStringLiteral("S_SellMain")};
}

bool editOne(QRandomGenerator& rng)
{
    const Editable e = editable(rng);
    // Any stored bill of the chosen table can be picked, in FBillID order, with uniform chance.
    const QString id = pick(rng, column(QStringLiteral("SELECT FBillID FROM %1 ORDER BY FBillID").arg(e.table)));
    if (id.isEmpty()) return false;
    BillSession bill(e.kind);
    bill.load(id);
    // locate must find the loaded bill and edit must enter editing. Either failing returns false
    // with nothing changed.
    if (!bill.locate(id) || !bill.edit()) return false;
    // Row 0 gets a quantity of 1 to 6. In one run of three, a further line with one unit of a
    // random stocked goods is added.
    bill.lines().setValue(0, "FAmount", 1 + rng.bounded(6));
    if (rng.bounded(3) == 0) addLine(bill, pick(rng, column(QStringLiteral("SELECT FGoodsCode FROM Bs_GoodsInfo WHERE FProperty=1"))), 1);
    if (bill.save()) return true;
    bill.cancel();
    return false;
}

// A front-counter sale of one or two goods to the member, paid by card as far as it holds.
bool posByCard(const QString& client, const QString& goods, QRandomGenerator& rng)
{
    // Keeps CounterCharge installed for the whole sale, so any charge requested during it is
    // answered by CounterCharge::collect.
    CounterCharge charge;
    BillSession bill(PosKinds::sale());
    bill.load();
    if (!PosKinds::start(bill, client)) return false;
    const int lines = 1 + rng.bounded(2);
    for (int l = 0; l < lines; ++l) {
        const int row = bill.lines().lineCount() - 1;
        // The first line uses the given goods and a second line uses the counted service F001. The
        // loop stops at the first refused code.
        if (!bill.enterCode(row, QStringLiteral("商品编号"), l == 0 ? goods : QStringLiteral("F001"))) break;
        bill.lines().setValue(row, "FAmount", 1);
        // Totals are refreshed after each line so that the header matches the lines entered so
        // far.
        PosKinds::updateTotals(bill);
    }
    if (bill.save()) return true;
    bill.cancel();
    return false;
}

bool countUse(const QString& client, QRandomGenerator& rng)
{
    BillSession bill(CountCardKinds::use());
    bill.load();
    if (!CountCardKinds::startUse(bill, client)) return false;
    // One or two uses of the oldest card; the other cards are left alone.
    bill.lines().setValue(0, "FAmount", 1 + rng.bounded(2));
    // Clearing FSelect on rows 1 and up leaves only row 0 selected for use.
    for (int r = 1; r < bill.lines().lineCount(); ++r) bill.lines().setValue(r, "FSelect", 0);
    if (bill.save()) return true;
    bill.cancel();
    return false;
}

bool countSale(const QString& client, QRandomGenerator& rng)
{
    CounterCharge charge;
    BillSession bill(CountCardKinds::sale());
    bill.load();
    if (!CountCardKinds::startSale(bill, client)) return false;
    if (!bill.enterCode(0, QStringLiteral("商品编号"), QStringLiteral("F001"))) return false;
    // Sells 2 to 5 uses of F001 for a total of 100.
    bill.lines().setValue(0, "FAmount", 2 + rng.bounded(4));
    bill.lines().setValue(0, "FAllMoney", 100);
    if (bill.save()) return true;
    bill.cancel();
    return false;
}

bool deleteOne(QRandomGenerator& rng)
{
    const Editable e = editable(rng);
    const QString id = pick(rng, column(QStringLiteral("SELECT FBillID FROM %1 ORDER BY FBillID").arg(e.table)));
    if (id.isEmpty()) return false;
    BillSession bill(e.kind);
    bill.load(id);
    // The result is true only when the bill is found and its removal succeeds.
    return bill.locate(id) && bill.remove();
}
} // namespace

std::optional<Charge::Result> CounterCharge::collect(double due, double balance)
{
    // The state is built from the amount due and the card balance. When check reports on it, no
    // result is returned; otherwise the result of that state is.
    Charge::State s = Charge::open(due, balance);
    if (Charge::check(s)) return std::nullopt;
    return Charge::result(s);
}

Prompt::Answer CountingPrompt::show(const QString&, const QString& text, Icon, Buttons buttons)
{
    // Every text is counted, including those answered only with Ok.
    ++shown[text];
    // Messages without Yes/No buttons are answered Ok.
    if (buttons != YesNoButtons) return Ok;
    // The question containing that phrase is answered No; every other Yes/No question is answered
    // Yes.
    return text.contains(QStringLiteral("查看明细")) ? No : Yes;
}

QStringList CountingPrompt::failureTexts() const
{
    QStringList out;
    // Each distinct text is listed once as "text ×count". The break stops a text that matches two
    // marks from being listed twice.
    for (auto it = shown.begin(); it != shown.end(); ++it)
        for (const QString& mark : kFailureMarks)
            if (it.key().contains(mark, Qt::CaseInsensitive)) {
                out << QStringLiteral("%1 ×%2").arg(it.key()).arg(it.value());
                break;
            }
    return out;
}

// Counts distinct failing texts, not how often they were shown: one text shown 5 times counts as
// 1.
int CountingPrompt::failures() const { return int(failureTexts().size()); }

void createShop(int goods, int members)
{
    DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
    DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s1','主仓库',1)");
    DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s2','二号仓库')");
    DM->ExecSQL("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p1','001','机油供应商')");
    DM->ExecSQL("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('bk1','01','现金')");
    for (int m = 1; m <= members; ++m)
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FEnable) VALUES(?,?,?,0)",
                    {QStringLiteral("c%1").arg(m), QStringLiteral("K%1").arg(m, 4, 10, QChar('0')), QStringLiteral("会员%1").arg(m)});
    for (int g = 1; g <= goods; ++g)
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice,FSalePrice)"
                    " VALUES(?,?,?,'u1','s1',1,?,?)",
                    {QStringLiteral("g%1").arg(g), QStringLiteral("%1").arg(g, 4, 10, QChar('0')), QStringLiteral("配件%1").arg(g),
                     10.0 + g, 20.0 + 2 * g});
    // An opening purchase of 20 of each.
    BillSession bill(PurchaseKinds::buy());
    bill.load();
    bill.add();
    bill.setHeader("FProviderID", QStringLiteral("p1"));
    // Builds the codes the same way as the goods insert, so every goods gets 20 units on the
    // opening purchase.
    for (int g = 1; g <= goods; ++g) addLine(bill, QStringLiteral("%1").arg(g, 4, 10, QChar('0')), 20);
    bill.save();
    // A counted service; each member tops up 100 and buys a count card of 6 uses.
    DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice) VALUES('v1','F001','精致洗车','u1',0,20)");
    // Stays installed through the loop so that the top-ups and card sales have a charge service.
    CounterCharge charge;
    for (int m = 1; m <= members; ++m) {
        const QString client = QStringLiteral("c%1").arg(m);
        // The return values of TopUp::run and of the card save are not checked.
        TopUp::run(client, QStringLiteral("100"), {});
        BillSession card(CountCardKinds::sale());
        card.load();
        CountCardKinds::startSale(card, client);
        card.enterCode(0, QStringLiteral("商品编号"), QStringLiteral("F001"));
        card.lines().setValue(0, "FAmount", 6);
        card.lines().setValue(0, "FAllMoney", 120);
        card.save();
    }
}

const char* opName(Op op)
{
    // Entries follow the order of the Op enum and are indexed by int(op). Op::Count has no entry.
    static const char* names[] = {"buy", "buyReturn", "sell", "sellReturn", "receipt", "payment", "move", "lose",
                                  "edit", "delete", "sellScarce", "buyScarce", "posByCard", "topUp", "countUse", "countSale"};
    return names[int(op)];
}

Op randomOp(QRandomGenerator& rng, bool scarce)
{
    if (scarce) {
        // Out of 20: 0–8 SellScarce (9/20), 9–10 BuyScarce, 11–13 PosByCard, 14–15 CountUse, 16
        // TopUp or CountSale with half chance each, and 17–19 fall back to the everyday weights
        // (3/20).
        const int r = rng.bounded(20);
        return r < 9    ? Op::SellScarce
             : r < 11   ? Op::BuyScarce
             : r < 14   ? Op::PosByCard
             : r < 16   ? Op::CountUse
             : r < 17   ? (rng.bounded(2) ? Op::TopUp : Op::CountSale)
                        : randomOp(rng, false);
    }
    // Weighted towards the everyday bills.
    static const Op weights[] = {Op::Buy,     Op::Buy,       Op::Sell,     Op::Sell,       Op::Sell,      Op::BuyReturn,
                                 Op::SellReturn, Op::Receipt, Op::Payment, Op::Move,      Op::Lose,      Op::EditLast,
                                 Op::DeleteLast, Op::PosByCard, Op::PosByCard, Op::TopUp, Op::CountUse,  Op::CountSale};
    // There are 18 entries. Sell appears three times, Buy and PosByCard twice, and each other op
    // once, so Sell has 3/18 chance.
    return weights[rng.bounded(int(std::size(weights)))];
}

bool run(Op op, QRandomGenerator& rng)
{
    // Member ids other than '0' are read once per call, before the switch.
    const QStringList members = column(QStringLiteral("SELECT FClientID FROM Bs_ClientInfo WHERE FClientID<>'0' ORDER BY FClientID"));
    switch (op) {
    // Purchase quantities are 3 to 12 per line and sale quantities 1 to 4, so the opening stock is
    // drawn down slowly.
    case Op::Buy: return goodsBill(PurchaseKinds::buy(), "FProviderID", "p1", rng, 3, 12);
    case Op::Sell: return goodsBill(SalesKinds::sell(), "FClientID", pick(rng, members), rng, 1, 4);
    case Op::BuyReturn: return returnOf(PurchaseKinds::buyReturn(), "B_BuyMain", "FProviderID", rng);
    case Op::SellReturn: return returnOf(SalesKinds::sellReturn(), "S_SellMain", "FClientID", rng);
    case Op::Receipt: return settle(ReceiptKinds::receipt(), ReceiptKinds::texts(), pick(rng, members));
    case Op::Payment: return settle(PaymentKinds::payment(), PaymentKinds::texts(), QStringLiteral("p1"));
    case Op::Move:
        // Moves go from s1 to s2 or from s2 to s1 with equal chance.
        return rng.bounded(2) ? stockBill(StockKinds::move(), {{"FOutStockID", "s1"}, {"FInStockID", "s2"}}, rng)
                              : stockBill(StockKinds::move(), {{"FOutStockID", "s2"}, {"FInStockID", "s1"}}, rng);
    case Op::Lose:
        return stockBill(StockKinds::lose(), {{"FType", rng.bounded(2) ? QStringLiteral("报损") : QStringLiteral("报溢")}}, rng);
    case Op::PosByCard: {
        // The scarce form: the first member and the first goods; otherwise any.
        const bool first = rng.bounded(2) == 0;
        return posByCard(first ? QStringLiteral("c1") : pick(rng, members),
                         first ? QStringLiteral("0001")
                               : pick(rng, column(QStringLiteral("SELECT FGoodsCode FROM Bs_GoodsInfo WHERE FProperty=1 ORDER BY FGoodsCode"))),
                         rng);
    }
    case Op::TopUp: {
        CounterCharge charge;
        // Half of the top-ups go to c1, and each amount is 10 to 49 passed as text.
        return TopUp::run(rng.bounded(2) ? QStringLiteral("c1") : pick(rng, members), QString::number(10 + rng.bounded(40)), {});
    }
    case Op::CountUse: return countUse(rng.bounded(2) ? QStringLiteral("c1") : pick(rng, members), rng);
    case Op::CountSale: return countSale(pick(rng, members), rng);
    case Op::EditLast: return editOne(rng);
    case Op::DeleteLast: return deleteOne(rng);
    case Op::SellScarce:
    // Both scarce ops touch only goods 0001: a sale takes 1 unit and a purchase from p1 adds 2.
    case Op::BuyScarce: {
        const bool sell = op == Op::SellScarce;
        BillSession bill(sell ? SalesKinds::sell() : PurchaseKinds::buy());
        bill.load();
        if (!bill.add()) return false;
        bill.setHeader(sell ? "FClientID" : "FProviderID", sell ? pick(rng, members) : QStringLiteral("p1"));
        addLine(bill, QStringLiteral("0001"), sell ? 1 : 2);
        if (bill.save()) return true;
        bill.cancel();
        return false;
    }
    // Count only marks the number of ops; it stores nothing and returns false.
    case Op::Count: break;
    }
    return false;
}

QStringList structuralFaults()
{
    QStringList out;
    const QList<QPair<QString, QString>> bills = {{"B_BuyMain", "B_BuyList"},       {"B_ReturnMain", "B_ReturnList"},
                                                  {"S_SellMain", "S_SellList"},     {"S_ReturnMain", "S_ReturnList"},
                                                  {"C_StockMoveMain", "C_StockMoveList"}, {"C_StockLoseMain", "C_StockLoseList"},
                                                  {"S_PosMain", "S_PosList"},       {"S_TimeMain", "S_TimeList"},
                                                  {"S_SellTimeMain", "S_SellTimeList"}};
    // For each header and line table pair, counts headers with no line sharing their FBillID, and
    // lines with no header.
    for (const auto& [head, lines] : bills) {
        const QString bare = DM->QueryValue(
            QStringLiteral("SELECT COUNT(*) FROM %1 H WHERE NOT EXISTS(SELECT 1 FROM %2 L WHERE L.FBillID=H.FBillID)").arg(head, lines));
        // COUNT(*) comes back as text, so any value other than "0" is reported with its count.
        if (bare != QLatin1String("0")) out << QStringLiteral("%1: %2 bills without lines").arg(head, bare);
        const QString orphans = DM->QueryValue(
            QStringLiteral("SELECT COUNT(*) FROM %2 L WHERE NOT EXISTS(SELECT 1 FROM %1 H WHERE L.FBillID=H.FBillID)").arg(head, lines));
        if (orphans != QLatin1String("0")) out << QStringLiteral("%1: %2 lines without a bill").arg(lines, orphans);
    }
    for (const QString& head : {"B_BuyMain", "B_ReturnMain", "S_SellMain", "S_ReturnMain", "C_StockMoveMain", "C_StockLoseMain",
                                "S_PosMain", "S_TimeMain", "S_SellTimeMain"}) {
        const QString twice = DM->QueryValue(
            QStringLiteral("SELECT COUNT(*) FROM (SELECT FBillCode FROM %1 GROUP BY FBillCode HAVING COUNT(*)>1) D").arg(head));
        if (twice != QLatin1String("0")) out << QStringLiteral("%1: %2 bill numbers given twice").arg(head, twice);
    }
    // The -0.005 bound leaves out rounding residue smaller than half a cent.
    const QString belowZero = DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Bs_ClientInfo WHERE FCardMoney < -0.005"));
    if (belowZero != QLatin1String("0")) out << QStringLiteral("Bs_ClientInfo: %1 card balances below zero").arg(belowZero);
    const QString overUsed = DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM S_TimeList WHERE FUseAmount > FAmount + 0.000001"));
    if (overUsed != QLatin1String("0")) out << QStringLiteral("S_TimeList: %1 count-card lines used more than bought").arg(overUsed);
    // Negative stock is reported only when the account set does not allow it.
    if (!DM->AllowNegativeStock) {
        const QString negative = DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM C_StockMain WHERE FAmount < -0.000001"));
        if (negative != QLatin1String("0")) out << QStringLiteral("C_StockMain: %1 rows below zero").arg(negative);
    }
    return out;
}

} // namespace ShopOps
