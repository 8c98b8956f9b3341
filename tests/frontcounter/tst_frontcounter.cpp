/*
 * Exercises the front counter's sale, payment, top-up and count-card logic against a test
 * database, without opening any window. While a ScriptedCharge is alive it is the installed
 * ChargeService, so each payment a save or top-up asks for runs through Charge::open, an optional
 * scripted edit, Charge::check and Charge::result. Each test builds a fresh TestAccountSet, seeds
 * it with prepare(), and answers the expected messages through ScriptedPrompt. It then reads the
 * member row, stock sums and saved bills straight from the database. Most tests end with
 * keptValuesAgree, which confirms that the database's kept running values still match the rows
 * they are derived from.
 */
#include "core/BillSession.h"
#include "core/ChargeRules.h"
#include "core/DataModule.h"
#include "core/PosSaleDelete.h"
#include "core/TopUp.h"
#include "database/Effects.h"
#include "frontcounter/PosKinds.h"
#include "members/CountCardKinds.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>
#include <functional>

// Pays through the dialog's own rules: opens it for the amount and balance, lets the test
// change the boxes, then runs its OK.
class ScriptedCharge : public ChargeService {
public:
    // Called with the freshly opened state, before the check, to mimic what the cashier types;
    // left empty, the dialog's defaults are accepted as they open.
    std::function<void(Charge::State&)> adjust;
    // Runs on every collect, before cancel and the check; a test that wants it only once clears it
    // from inside itself.
    std::function<void()> meanwhile; // another counter acting while the dialog is open
    bool cancel = false;
    // Counts every collect call, including cancelled and refused ones; lastDue and lastBalance
    // hold the arguments of the latest call.
    int asked = 0;
    double lastDue = 0, lastBalance = 0;
    // Registers this object as the payment service for its whole lifetime and unregisters it on
    // destruction, so it must outlive the saves that pay through it; a second instance destroyed
    // first would leave no service installed.
    ScriptedCharge() { install(this); }
    ~ScriptedCharge() override { install(nullptr); }
    std::optional<Charge::Result> collect(double due, double balance) override
    {
        ++asked;
        lastDue = due;
        lastBalance = balance;
        if (meanwhile) meanwhile();
        // A cancel returns no result before the dialog state is even opened, and the tests show
        // the save or top-up then fails without writing.
        if (cancel) return std::nullopt;
        Charge::State s = Charge::open(due, balance);
        if (adjust) adjust(s);
        // A refusal is logged and returned as no result, so to the caller it looks the same as a
        // cancel.
        if (const auto refused = Charge::check(s)) {
            qWarning("payment refused: %s", qPrintable(refused->message));
            return std::nullopt;
        }
        return Charge::result(s);
    }
};

// The front counter's sale, payment rules, top-ups and count cards with the member's
// balance, points, totals, stock and remaining uses the database keeps.
class TestFrontCounter : public QObject {
    Q_OBJECT

    static void prepare()
    {
        // Money per point: the sales below earn one point per 10, rounded, so 95 gives 10 points
        // and 123.46 gives 12.
        DM->MoneyMark = "10";
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','瓶')");
        // Marked as the default warehouse; a new sale's header takes it as its FStockID.
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s1','主仓库',1)");
        // Two stocked goods (FProperty 1) and one service (FProperty 0, no warehouse); g2's
        // FDiscount 90 sells its 50 at 45, while g1's 0 means no discount at all.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice,FDiscount,FCostPrice)"
                    " VALUES('g1','0001','玻璃水','u1','s1',1,30,0,12)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice,FDiscount)"
                    " VALUES('g2','0002','雨刮片','u1','s1',1,50,90)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice)"
                    " VALUES('v1','F001','精致洗车','u1',0,20)");
        // c1 is the enabled member used throughout; c2 has FEnable 1 and is refused as disabled.
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FEnable) VALUES('c1','A100','张三','1',0)");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FEnable) VALUES('c2','A200','李四','1',1)");
        // One purchase of 20 of each stocked good, so both stock sums start at 20.
        DM->ExecSQL("INSERT INTO B_BuyMain(FBillID,FBillCode,FBillDate,FProviderID) VALUES('B0','B0','2026-01-01','p1')");
        DM->ExecSQL("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FStockID,FAmount,FPrice,FAllMoney) VALUES('B0',1,'g1','s1',20,12,240)");
        DM->ExecSQL("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FStockID,FAmount,FPrice,FAllMoney) VALUES('B0',2,'g2','s1',20,30,600)");
    }

    // Reads one column of a member row, c1 unless another ID is given.
    static QVariant member(const QString& column, const QString& id = "c1")
    {
        return DM->AdoConn().scalar(QStringLiteral("select %1 from Bs_ClientInfo where FClientID=?").arg(column), {id});
    }
    // Sums every stock movement of the good; coalesce gives 0 when there are none, as for the
    // service v1.
    static double stock(const QString& goods)
    {
        return DM->QueryValue("SELECT coalesce(sum(FAmount),0) FROM C_StockMain WHERE FGoodsID=?", {goods}).toDouble();
    }
    static void keptValuesAgree()
    {
        // Lists each kept value that no longer matches what it derives from; any entry fails the
        // test, with the list as the message.
        const QStringList diff = Effects::differences(DM->AdoConn());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }
    static void topUp(ScriptedPrompt& prompt, double amount)
    {
        // A throwaway ScriptedCharge accepts the dialog's defaults, so the top-up is paid in full
        // by the preset amounts.
        ScriptedCharge charge;
        prompt.expect("充值成功！");
        QVERIFY(TopUp::run("c1", QString::number(amount), {}));
    }
    // Fills the grid's last row, the blank one kept for entry, so each call appends a line, then
    // refreshes the header totals.
    static void addLine(BillSession& bill, const QString& code, double amount)
    {
        const int row = bill.lines().lineCount() - 1;
        QVERIFY(bill.enterCode(row, "商品编号", code));
        bill.lines().setValue(row, "FAmount", amount);
        PosKinds::updateTotals(bill);
    }

private slots:
    // Each row opens the dialog state for a due amount and a card balance, applies one edit, and
    // expects either a refusal message or the four result fields; a refusal row carries an empty
    // result list.
    void paymentDialogRules_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("balance");
        QTest::addColumn<std::function<void(Charge::State&)>>("typing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("result"); // card, cash, change, account
        using F = std::function<void(Charge::State&)>;
        const F none = [](Charge::State&) {};
        // A balance of 100 covers 80, so the card alone pays and the cash, change and account
        // fields stay empty.
        QTest::newRow("card covers") << 80.0 << 100.0 << none << QString() << QStringList{"80", "", "", ""};
        // A balance of 50 for 80: the card gives 50 and the cash preset is 30; typing 100 leaves
        // 100 − 30 = 70.00 change, on the cash account.
        QTest::newRow("card 50 + cash 100, change 70") << 80.0 << 50.0 << F([](Charge::State& s) { s.payMoney = "100"; })
                                                       << QString() << QStringList{"50", "100", "70.00", "001"};
        // With no balance the cash is preset to the whole 30, so the change is 0.00.
        QTest::newRow("no balance: cash only") << 30.0 << 0.0 << none << QString() << QStringList{"", "30", "0.00", "001"};
        QTest::newRow("card empty") << 80.0 << 100.0 << F([](Charge::State& s) { s.cardMoney.clear(); })
                                    << "储值卡结帐金额不能为空！" << QStringList();
        QTest::newRow("card zero") << 80.0 << 100.0 << F([](Charge::State& s) { s.cardMoney = "0"; })
                                   << "储值卡结帐金额不能小于等于零！" << QStringList();
        QTest::newRow("card above balance") << 80.0 << 50.0 << F([](Charge::State& s) { s.cardMoney = "60"; })
                                            << "储值卡结帐金额不能大于储值卡内金额！" << QStringList();
        QTest::newRow("paid empty") << 30.0 << 0.0 << F([](Charge::State& s) { s.payMoney.clear(); })
                                    << "实收金额不能为空！" << QStringList();
        QTest::newRow("paid zero") << 30.0 << 0.0 << F([](Charge::State& s) { s.payMoney = "0"; })
                                   << "实收金额不能小于等于零！" << QStringList();
        QTest::newRow("no account") << 30.0 << 0.0 << F([](Charge::State& s) { s.bankID.clear(); })
                                    << "帐户不能为空！" << QStringList();
        // The change is worked out again on OK, also when the paid box was never left.
        QTest::newRow("paid too little") << 30.0 << 0.0 << F([](Charge::State& s) { s.payMoney = "20"; })
                                         << "付款金额小等于应收金额！" << QStringList();
        // A balance of 100 leaves cash unticked, so 70 on the card alone falls short of 80.
        QTest::newRow("card alone short") << 80.0 << 100.0 << F([](Charge::State& s) { s.cardMoney = "70"; })
                                          << "付款金额不等于应收金额！" << QStringList();
        // A balance of 50 ticks both boxes; unticking cash leaves only the card's 50 against 80.
        QTest::newRow("cash box unticked") << 80.0 << 50.0 << F([](Charge::State& s) { Charge::tickCash(s, false); })
                                           << "付款金额不等于应收金额！" << QStringList();
        // A negative due with no balance still goes wholly to the card field as -20, with no cash,
        // change or account.
        QTest::newRow("refund onto the card") << -20.0 << 0.0 << none << QString() << QStringList{"-20", "", "", ""};
    }

    void paymentDialogRules()
    {
        QFETCH(double, due);
        QFETCH(double, balance);
        QFETCH(std::function<void(Charge::State&)>, typing);
        QFETCH(QString, message);
        QFETCH(QStringList, result);
        Charge::State s = Charge::open(due, balance);
        typing(s);
        const auto refused = Charge::check(s);
        // An empty message column means no refusal is expected; only then are the results
        // compared.
        QCOMPARE(refused ? refused->message : QString(), message);
        if (refused) return;
        const Charge::Result r = Charge::result(s);
        QCOMPARE((QStringList{r.cardMoney, r.cashMoney, r.zeroMoney, r.bankID}), result);
    }

    void paymentDialogTicks()
    {
        // Balance 50 for 80: both boxes, 50 from the card, 30 cash on the cash account.
        Charge::State s = Charge::open(80, 50);
        QVERIFY(s.card && s.cash && s.cardEnabled);
        QCOMPARE(s.cardMoney, QString("50"));
        QCOMPARE(s.payMoney, QString("30"));
        QCOMPARE(s.bankID, QString("001"));
        s.payMoney = "100";
        // Change is the paid box minus the cash share left after the card: 100 − (80 − 50) =
        // 70.00, written with two decimals.
        Charge::recomputeChange(s);
        QCOMPARE(s.zeroMoney, QString("70.00"));
        // No balance: the card box is disabled and cash ticked.
        s = Charge::open(80, 0);
        QVERIFY(!s.cardEnabled && !s.card && s.cash);
        // Enough balance: the card alone.
        s = Charge::open(80, 200);
        QVERIFY(s.card && !s.cash);
    }

    // Tops up 50, then sells 30 + 45 + 20 = 95: the card pays its 50 and 45 is left for cash, so
    // 100 handed over gives 55 change. The save brings the balance to 0, adds 10 points, 95 to
    // FSellMoney and one visit, and takes one unit off each stocked good.
    void saleByCardAndCashAndItsDelete()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        topUp(prompt, 50);
        QCOMPARE(member("FCardMoney").toDouble(), 50.0);

        BillSession bill(PosKinds::sale());
        QVERIFY(PosKinds::start(bill, "c1"));
        QCOMPARE(bill.header("FStockID").toString(), QString("s1"));
        QCOMPARE(bill.header("FMoneyMark").toInt(), 10);
        addLine(bill, "0001", 1); // 30, discount 0 = none
        addLine(bill, "0002", 1); // 50 × 90 % = 45
        addLine(bill, "F001", 1); // service 20, no warehouse needed
        // The service line is saved without a warehouse; a stocked line without one is refused in
        // the next test.
        bill.lines().setValue(2, "FStockID", QVariant());
        PosKinds::updateTotals(bill);
        QCOMPARE(bill.header("FAllMoney").toDouble(), 95.0);
        // 95 at 10 per point is 9.5, kept as 10.
        QCOMPARE(bill.header("FAllMark").toInt(), 10);

        ScriptedCharge charge;
        charge.adjust = [](Charge::State& s) { s.payMoney = "100"; };
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(charge.lastDue, 95.0);
        QCOMPARE(charge.lastBalance, 50.0);
        const QString id = bill.billID();
        const QSqlRecord h = DM->OpenSQL("select * from S_PosMain where FBillID=?", {id}).first();
        QCOMPARE(h.value("FCardMoney").toDouble(), 50.0);
        QCOMPARE(h.value("FCashMoney").toDouble(), 100.0);
        // 55 is the 100 handed over minus the 45 left after the card's 50.
        QCOMPARE(h.value("FZeroMoney").toDouble(), 55.0);
        // FPayMoney holds the amount due, not the cash handed over.
        QCOMPARE(h.value("FPayMoney").toDouble(), 95.0);
        QCOMPARE(h.value("FBankID").toString(), QString("001"));
        // Three stored lines: the blank entry row is never saved.
        QCOMPARE(DM->QueryValue("select count(*) from S_PosList where FBillID=?", {id}), QString("3"));
        QCOMPARE(member("FCardMoney").toDouble(), 0.0);
        QCOMPARE(member("FAllMark").toInt(), 10);
        QCOMPARE(member("FSellMoney").toDouble(), 95.0);
        QCOMPARE(member("FSellTime").toInt(), 1);
        QCOMPARE(stock("g1"), 19.0);
        QCOMPARE(stock("g2"), 19.0);
        keptValuesAgree();

        // Deleting the sale gives everything back.
        QVERIFY(deletePosSale(id));
        QCOMPARE(DM->QueryValue("select count(*) from S_PosList where FBillID=?", {id}), QString("0"));
        QCOMPARE(member("FCardMoney").toDouble(), 50.0);
        QCOMPARE(member("FAllMark").toInt(), 0);
        QCOMPARE(member("FSellMoney").toDouble(), 0.0);
        QCOMPARE(member("FSellTime").toInt(), 0);
        QCOMPARE(stock("g1"), 20.0);
        QVERIFY(!deletePosSale(id));
        keptValuesAgree();
    }

    // Walks the save refusals in the order they fire as each one is cleared: no lines, zero
    // quantity, no warehouse. It then checks price rounding and points, the free-gift question and
    // a cancelled payment.
    void saleChecksRoundingAndFreeGift()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        ScriptedCharge charge;
        BillSession bill(PosKinds::sale());
        QVERIFY(PosKinds::start(bill, "c1"));
        prompt.expect("明细为空不能保存!");
        QVERIFY(!bill.save());

        // A line with quantity 0 passes the empty check but fails the quantity check.
        addLine(bill, "0001", 0);
        prompt.expect("数量不能等于零!");
        QVERIFY(!bill.save());
        bill.lines().setValue(0, "FAmount", 1);
        bill.lines().setValue(0, "FStockID", QVariant());
        prompt.expect("出货仓库不能为空!");
        QVERIFY(!bill.save());
        bill.lines().setValue(0, "FStockID", "s1");

        // 123.456 is kept as 123.46 and earns 12 points at 10 yuan a point.
        bill.lines().typeValue(0, "FPrice", 123.456);
        PosKinds::updateTotals(bill);
        QCOMPARE(bill.header("FAllMoney").toDouble(), 123.46);
        QCOMPARE(bill.header("FAllMark").toInt(), 12);
        // With 0 as the second argument, 123.46 earns no points.
        QCOMPARE(PosKinds::points(123.46, 0), 0);

        // A free gift is asked for; No stops, and the payment is then not asked.
        bill.lines().typeValue(0, "FPrice", 0);
        PosKinds::updateTotals(bill);
        prompt.expect("商品：'玻璃水'是否免费赠送？", Prompt::No);
        QVERIFY(!bill.save());
        prompt.expect("商品：'玻璃水'是否免费赠送？", Prompt::Yes);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // No payment was asked for: the refusals stopped before it, and the zero-total gift sale
        // skips it.
        QCOMPARE(charge.asked, 0);
        QCOMPARE(DM->QueryValue("select FPayMoney from S_PosMain where FBillID=?", {bill.billID()}).toDouble(), 0.0);
        // The gift still takes stock, 20 → 19.
        QCOMPARE(stock("g1"), 19.0);

        // A cancelled payment saves nothing and keeps the lines for another try.
        BillSession second(PosKinds::sale());
        QVERIFY(PosKinds::start(second, "c1"));
        addLine(second, "0001", 2);
        charge.cancel = true;
        QVERIFY(!second.save());
        QVERIFY(second.isEditing());
        // The one line plus the blank entry row survive the cancelled save.
        QCOMPARE(second.lines().lineCount(), 2);
        charge.cancel = false;
        prompt.expect("信息保存成功!");
        QVERIFY(second.save());
        QCOMPARE(DM->QueryValue("select count(*) from S_PosList where FBillID=?", {second.billID()}), QString("1"));
        keptValuesAgree();
    }

    // Shows that the card part is checked against the database again at save time, not only
    // against the balance the dialog was opened with.
    void cardPartCheckedAgainWhenSaving()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        topUp(prompt, 40);
        BillSession bill(PosKinds::sale());
        QVERIFY(PosKinds::start(bill, "c1"));
        addLine(bill, "0001", 1);
        ScriptedCharge charge;
        // While the payment dialog is open, another counter spends 30 of the 40.
        auto other = set.connect();
        // A sale inserted on a second connection with FCardMoney 30 lowers c1's stored balance
        // from 40 to 10. Meanwhile the dialog, opened with 40, lets the card pay the full 30. The
        // callback clears itself so the retry runs undisturbed.
        charge.meanwhile = [&] {
            other->exec("INSERT INTO S_PosMain(FBillID,FBillCode,FBillDate,FClientID,FAllMoney,FCardMoney,FPayMoney)"
                        " VALUES('LSX','LSX','2026-01-02','c1',30,30,30)");
            charge.meanwhile = nullptr;
        };
        prompt.expect("储值卡结帐金额不能大于储值卡内金额！");
        QVERIFY(!bill.save());
        QVERIFY(bill.isEditing());
        QCOMPARE(member("FCardMoney").toDouble(), 10.0);
        // The refused save wrote no S_PosMain row for this bill.
        QCOMPARE(DM->QueryValue("select count(*) from S_PosMain where FBillID=?", {bill.billID()}), QString("0"));
        // The next save asks for the payment again, now with the 10 left.
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // Each save attempt opened the dialog once; the retry sees a balance of 10, so the card
        // pays 10 and the rest is cash, leaving 0.
        QCOMPARE(charge.asked, 2);
        QCOMPARE(charge.lastBalance, 10.0);
        QCOMPARE(member("FCardMoney").toDouble(), 0.0);
        // A disabled card cannot pay from its balance.
        DM->ExecSQL("update Bs_ClientInfo set FEnable=1 where FClientID='c1'");
        // A member with FEnable 1 has a spendable amount of 0.
        QCOMPARE(PosKinds::spendable("c1"), 0.0);
        keptValuesAgree();
    }

    void topUpAndItsRefusals()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        ScriptedCharge charge;
        // Each bad input is refused with its message before the payment dialog opens, as asked
        // stays 0: an empty, non-numeric or non-positive amount, a disabled member, and the retail
        // member ID "0".
        const struct { QString client, amount, message; } refused[] = {
            {"c1", "", "充值金额不能为空！"},
            {"c1", "abc", "充值金额应为数值！"},
            {"c1", "0", "充值金额不能小于等于零！"},
            {"c2", "100", "该会员卡已禁用，不允许继费！"},
            {"0", "100", "零售会员不允许续费！"},
        };
        for (const auto& r : refused) {
            prompt.expect(r.message);
            QVERIFY(!TopUp::run(r.client, r.amount, {}));
        }
        QCOMPARE(charge.asked, 0);
        charge.adjust = [](Charge::State& s) { s.payMoney = "300"; };
        prompt.expect("充值成功！");
        // 200 topped up with 300 handed over leaves 100 change, and the remark is stored with the
        // row.
        QVERIFY(TopUp::run("c1", "200", "春节活动"));
        const QSqlRecord row = DM->OpenSQL("select * from S_ClientMoney").first();
        // Top-up bill IDs carry the "CZ" prefix.
        QVERIFY(row.value("FBillID").toString().startsWith("CZ"));
        QCOMPARE(row.value("FAllMoney").toDouble(), 200.0);
        QCOMPARE(row.value("FCashMoney").toDouble(), 300.0);
        QCOMPARE(row.value("FZeroMoney").toDouble(), 100.0);
        QCOMPARE(row.value("FBankID").toString(), QString("001"));
        QCOMPARE(row.value("FRemark").toString(), QString("春节活动"));
        QCOMPARE(charge.lastBalance, 0.0);
        QCOMPARE(member("FCardMoney").toDouble(), 200.0);
        // The payment cancelled: nothing written, no success.
        charge.cancel = true;
        // A cancelled payment fails the top-up and leaves the balance at 200.
        QVERIFY(!TopUp::run("c1", "100", {}));
        QCOMPARE(member("FCardMoney").toDouble(), 200.0);
        keptValuesAgree();
    }

    void countCardSoldUsedAndUsedUp()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        ScriptedCharge charge;
        // saleRefusal returns the refusal message for the retail ID and for the disabled c2.
        QCOMPARE(CountCardKinds::saleRefusal("0"), QString("零售会员不允许计次收费！"));
        QCOMPARE(CountCardKinds::saleRefusal("c2"), QString("该会员卡已禁用，计次收费！"));

        BillSession sale(CountCardKinds::sale());
        QVERIFY(CountCardKinds::startSale(sale, "c1"));
        QVERIFY(sale.enterCode(0, "商品编号", "F001"));
        // A new count-card line starts at 1 use.
        QCOMPARE(sale.lines().value(0, "FAmount").toDouble(), 1.0);
        sale.lines().setValue(0, "FAmount", 10);
        sale.lines().typeValue(0, "FAllMoney", -1);
        prompt.expect("金额不能小于零!");
        QVERIFY(!sale.save());
        sale.lines().typeValue(0, "FAllMoney", 300);
        prompt.expect("信息保存成功!");
        QVERIFY(sale.save());
        // The due amount is the typed total of 300; c1 has no stored balance in this test, so the
        // card is offered nothing.
        QCOMPARE(charge.lastDue, 300.0);
        QCOMPARE(charge.lastBalance, 0.0);
        QCOMPARE(member("FSellMoney").toDouble(), 300.0);
        QCOMPARE(member("FSellTime").toInt(), 1);
        // Counts purchase lines that still have uses left: the one line of 10.
        QCOMPARE(CountCardKinds::openLines("c1"), 1);

        // Opens a fresh use window for c1, sets the uses taken on its first line and saves,
        // expecting the given message. It returns false without saving when no open line lets the
        // window start.
        auto use = [&](double taken, const QString& message) {
            BillSession u(CountCardKinds::use());
            if (!CountCardKinds::startUse(u, "c1")) return false;
            u.lines().setValue(0, "FAmount", taken);
            prompt.expect(message);
            return u.save();
        };
        QVERIFY(use(3, "信息保存成功!"));
        QCOMPARE(DM->QueryValue("select FUseAmount from S_TimeList").toDouble(), 3.0);
        // 8 is more than the 7 left after taking 3 of 10.
        QVERIFY(!use(8, "使用次数不能大于剩余次数!"));
        QVERIFY(!use(0, "使用次数不能小于等于零!"));
        {
            BillSession u(CountCardKinds::use());
            QVERIFY(CountCardKinds::startUse(u, "c1"));
            QCOMPARE(u.lines().value(0, "FUnAmount").toDouble(), 7.0);
            // With its only line unticked, the save has nothing selected and is refused.
            CountCardKinds::invertSelection(u);
            prompt.expect("请选择计次消费的商品！");
            QVERIFY(!u.save());
        }
        // Taking the last 7 uses up the line, so no open line remains and a use window can no
        // longer start.
        QVERIFY(use(7, "信息保存成功!"));
        QCOMPARE(CountCardKinds::openLines("c1"), 0);
        BillSession none(CountCardKinds::use());
        QVERIFY(!CountCardKinds::startUse(none, "c1"));
        // Uses add nothing to the member's totals.
        QCOMPARE(member("FSellTime").toInt(), 1);
        keptValuesAgree();
    }

    // Two counters draw on the same count-card line; the save must recheck the remaining uses and
    // keep the window's lines intact when it refuses.
    void overUseFromTwoCounters()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        ScriptedCharge charge;
        // Three purchases of v1 on successive dates with 5, 4 and 3 uses, each with one line.
        const char* bought[][3] = {{"JC1", "2026-01-01", "5"}, {"JC2", "2026-02-01", "4"}, {"JC3", "2026-02-15", "3"}};
        for (const auto& b : bought) {
            DM->ExecSQL("INSERT INTO S_TimeMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FAllMoney) VALUES(?,?,?,?,'c1',0)",
                        {b[0], b[0], b[1], QString(b[1]) + " 10:00:00"});
            DM->ExecSQL("INSERT INTO S_TimeList(FBillID,FListID,FGoodsID,FAmount,FAllMoney) VALUES(?,1,'v1',?,0)", {b[0], b[2]});
        }
        BillSession u(CountCardKinds::use());
        QVERIFY(CountCardKinds::startUse(u, "c1"));
        QCOMPARE(u.lines().lineCount(), 3);
        QCOMPARE(u.lines().value(0, "FTimeBillID").toString(), QString("JC1")); // oldest first
        u.lines().setValue(0, "FAmount", 5);
        u.lines().setValue(1, "FAmount", 1);
        u.lines().setValue(2, "FSelect", 0); // not taken this visit
        u.lines().setValue(2, "FRemark", "下次再用");
        // Another counter takes 2 of the first line meanwhile.
        auto other = set.connect();
        // A second connection records a use of 2 from JC1's line, leaving 3 of its 5, fewer than
        // the 5 the window asks for.
        other->exec("INSERT INTO S_SellTimeMain(FBillID,FBillCode,FBillDate,FClientID) VALUES('SX1','SX1','2026-03-01','c1')");
        other->exec("INSERT INTO S_SellTimeList(FBillID,FListID,FGoodsID,FTimeBillID,FTimeBillListID,FAmount,FSelect) VALUES('SX1',1,'v1','JC1',1,2,1)");
        prompt.expect("使用次数不能大于剩余次数!");
        QVERIFY(!CountCardKinds::saveUse(u));
        // Only the other counter's 2 is recorded on JC1, so the refused save wrote nothing.
        QCOMPARE(DM->QueryValue("select FUseAmount from S_TimeList where FBillID='JC1'").toDouble(), 2.0);
        // Nothing is lost from the window: the unticked line is still there as it was.
        QCOMPARE(u.lines().lineCount(), 3);
        QCOMPARE(u.lines().value(2, "FTimeBillID").toString(), QString("JC3"));
        QVERIFY(!u.lines().value(2, "FSelect").toBool());
        QCOMPARE(u.lines().value(2, "FRemark").toString(), QString("下次再用"));
        // 3 now fits the 3 left on JC1.
        u.lines().setValue(0, "FAmount", 3);
        prompt.expect("信息保存成功!");
        QVERIFY(CountCardKinds::saveUse(u));
        // Two stored lines: the unticked JC3 line is not saved.
        QCOMPARE(DM->QueryValue("select count(*) from S_SellTimeList where FBillID=?", {u.billID()}).toInt(), 2);
        QCOMPARE(DM->QueryValue("select FUseAmount from S_TimeList where FBillID='JC2'").toDouble(), 1.0);
        QCOMPARE(DM->QueryValue("select coalesce(FUseAmount,0) from S_TimeList where FBillID='JC3'").toDouble(), 0.0);
        // JC1 is used up (2 + 3 = 5); JC2 with 3 left and the untouched JC3 stay open.
        QCOMPARE(CountCardKinds::openLines("c1"), 2);
        // Every expected prompt was shown and answered.
        QVERIFY(prompt.allAnswered());
        keptValuesAgree();
    }
};

QTEST_MAIN(TestFrontCounter)
#include "tst_frontcounter.moc"
