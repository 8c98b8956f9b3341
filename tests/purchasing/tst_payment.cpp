/*
 * Supplier payments are driven end to end through BillSession with PaymentKinds::payment(),
 * sp_B_UnPay and the Settlement helpers. Each test builds a fresh TestAccountSet, seeds providers
 * and bills with prepare(), lists a provider's open items, takes chosen rows into payment lines,
 * recalculates and saves. ScriptedPrompt answers dialogs from a queue, so each expect() is placed
 * before the call that raises that prompt, in the same order. After saves, deletes and rebuilds,
 * keptValuesAgree() asks Effects::differences whether the paid amounts kept on bills and providers
 * match the stored payments.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "database/Effects.h"
#include "database/UnPay.h"
#include "frameworks/settlement/SettlementKind.h"
#include "purchasing/PaymentKinds.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// Supplier payments: the open bills a provider has, taking them into a payment, the save
// checks, the amounts the database keeps on the settled bills and the prepayment lock.
class TestPayment : public QObject {
    Q_OBJECT

    static const SettlementTexts& t() { return PaymentKinds::texts(); }

    // Every test calls this right after constructing TestAccountSet. p1 gets an opening payable of
    // 1000 through FFirstMoney and p2 none. bk1 is the only bank account, and start() uses it.
    static void prepare()
    {
        DM->ExecSQL("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName,FFirstMoney) VALUES('p1','001','东方润滑油',1000)");
        DM->ExecSQL("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p2','002','安达配件')");
        DM->ExecSQL("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('bk1','901','工商银行')");
        // Purchases of 300 and 500 and a return of 200 from p1; a purchase of 700 from p2.
        const QList<QStringList> bills = {{"B_BuyMain", "B1", "2026-01-05", "p1", "300"},
                                          {"B_BuyMain", "B2", "2026-01-06", "p1", "500"},
                                          {"B_ReturnMain", "R1", "2026-01-07", "p1", "200"},
                                          {"B_BuyMain", "B3", "2026-01-08", "p2", "700"}};
        // Each entry is table, id, date, provider and total, and the id doubles as the bill code.
        // The table name is spliced in with arg() because SQL cannot bind a table name as a
        // parameter.
        for (const QStringList& b : bills)
            DM->ExecSQL(QString("INSERT INTO %1(FBillID,FBillCode,FBillDate,FProviderID,FAllMoney) VALUES(?,?,?,?,?)").arg(b[0]),
                        {b[1], b[1], b[2], b[3], b[4].toDouble()});
    }

    // Reads the FPayMoney kept on a bill as a double, which is how the tests see how much of a
    // bill the saved payments have settled.
    static double paid(const QString& table, const QString& id)
    {
        return DM->QueryValue(QString("SELECT FPayMoney FROM %1 WHERE FBillID=?").arg(table), {id}).toDouble();
    }

    // With an empty partner the filter spans every provider, which is why open({}) yields 5 rows:
    // p1's opening payable, B1, B2 and R1, plus p2's B3.
    static QList<QSqlRecord> open(const QString& provider)
    {
        UnPay::Filter f;
        f.partner = provider;
        return sp_B_UnPay(DM->AdoConn(), f, 1);
    }

    // Keeps sp_B_UnPay's order and drops bills that are fully paid, so the size of the result
    // counts how many of the named bills are still open. The opening payable row has the provider
    // id as its FBillID, which is why "p1" can be passed as an id.
    static QList<QSqlRecord> rowsOf(const QString& provider, const QStringList& ids)
    {
        QList<QSqlRecord> out;
        for (const QSqlRecord& r : open(provider))
            if (ids.contains(r.value("FBillID").toString())) out << r;
        return out;
    }

    // A new payment of `provider` into account bk1.
    static void start(BillSession& bill, const QString& provider = "p1")
    {
        // Sets the provider and the bank so that the header checks of save() pass, leaving only
        // the line and amount checks to the test.
        bill.load();
        bill.add();
        bill.setHeader("FProviderID", provider);
        bill.setHeader("FBankID", "bk1");
    }

    static void keptValuesAgree()
    {
        // Returns one text per kept value that disagrees, and the lines are joined into the
        // failure message so a mismatch names itself.
        const QStringList diff = Effects::differences(DM->AdoConn());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

private slots:
    void openBillsOfAProvider()
    {
        TestAccountSet set;
        prepare();
        const QList<QSqlRecord> rows = open("p1");
        QStringList seen;
        for (const QSqlRecord& r : rows)
            seen << QString("%1 %2 %3").arg(r.value("FBillType").toString(), r.value("FBillID").toString(),
                                             QString::number(r.value("FUnPayMoney").toDouble()));
        // The opening payable first (no date), then by date; the return is a credit.
        QCOMPARE(seen, QStringList({"期初应付 p1 1000", "采购进货 B1 300", "采购进货 B2 500", "采购退货 R1 -200"}));
        // Rows come back with FSelect 0, so nothing starts ticked.
        QCOMPARE(rows.first().value("FSelect").toInt(), 0);
        QCOMPARE(open("p2").size(), 1);
        QCOMPARE(open({}).size(), 5);
    }

    void takeOverAndCalculate()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(PaymentKinds::payment());
        bill.load();
        bill.add();
        // A new payment defaults to the payable type, and that is the only type under which bills
        // may be quoted or calculated.
        QCOMPARE(bill.header("FPayType").toString(), QString("应付款"));
        prompt.expect("请先选择供应商！");
        // Without a provider, mayQuote refuses and moves the focus to the provider field.
        QVERIFY(!Settlement::mayQuote(bill, t()));
        QCOMPARE(bill.focusField(), QString("FProviderID"));
        bill.setHeader("FProviderID", "p1");
        // The prepayment type blocks both quoting and calculate, each with its own message.
        bill.setHeader("FPayType", "预付款");
        prompt.expect("付款类型为：应付款，才可选择付款单据！");
        QVERIFY(!Settlement::mayQuote(bill, t()));
        prompt.expect("付款类型应为：应付款！");
        QVERIFY(!Settlement::calculate(bill, t()));
        bill.setHeader("FPayType", "应付款");
        bill.setHeader("FBankID", "bk1");
        QVERIFY(Settlement::mayQuote(bill, t()));

        // takeBills returns the number of lines it added. The second call below adds 0 because
        // every row is already a line.
        QCOMPARE(Settlement::takeBills(bill, t(), rowsOf("p1", {"B1", "B2", "R1"})), 3);
        QCOMPARE(bill.lines().lineCount(), 3);
        // The return R1 becomes a line of −200, so the header total is 300 + 500 − 200 = 600.
        QCOMPARE(bill.lines().value(2, "FPayMent").toDouble(), -200.0);
        QCOMPARE(bill.lines().value(2, "FBuyBillCode").toString(), QString("R1"));
        QCOMPARE(bill.header("FAllMoney").toDouble(), 600.0);
        QVERIFY(Settlement::hasLines(bill));
        QCOMPARE(Settlement::takeBills(bill, t(), rowsOf("p1", {"B1", "B2", "R1"})), 0); // already there
        // A discount lowers the money paid, not the amount settled.
        bill.lines().setValue(0, "FDisMoney", 20);
        // The real money is 300 − 20 = 280, while FPayMent, the amount settled on B1, stays 300.
        QCOMPARE(bill.lines().value(0, "FRealMoney").toDouble(), 280.0);
        // Lowering B2's line to 400 leaves the header at 600, so save refuses. calculate() then
        // sets 300 + 400 − 200 = 500.
        bill.lines().setValue(1, "FPayMent", 400);
        prompt.expect("付款金额不等于明细付款金额合计！");
        QVERIFY(!bill.save());
        QVERIFY(Settlement::calculate(bill, t()));
        QCOMPARE(bill.header("FAllMoney").toDouble(), 500.0);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // R1's credit is kept as a positive 200 paid. B2 keeps 400 of its 500, which leaves 100
        // open.
        QCOMPARE(paid("B_BuyMain", "B1"), 300.0);
        QCOMPARE(paid("B_BuyMain", "B2"), 400.0);
        QCOMPARE(paid("B_ReturnMain", "R1"), 200.0);
        QCOMPARE(rowsOf("p1", {"B1", "B2", "R1"}).size(), 1); // B2 has 100 open
        QCOMPARE(rowsOf("p1", {"B2"}).first().value("FUnPayMoney").toDouble(), 100.0);
        keptValuesAgree();
        // Deleting the payment opens the bills again.
        prompt.expect("是否删除当前单据?", Prompt::Yes);
        // Removing the payment asks for confirmation and then zeroes the kept amounts it had set.
        QVERIFY(bill.remove());
        QCOMPARE(paid("B_BuyMain", "B2"), 0.0);
        keptValuesAgree();
    }

    void saveChecksInOrder()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(PaymentKinds::payment());
        bill.load();
        bill.add();
        // A stored payment coded FK-USED makes the duplicate-code step fail once the other header
        // fields are valid.
        DM->ExecSQL("INSERT INTO B_AccountPay(FBillID,FBillCode,FBillDate) VALUES('X','FK-USED','2026-01-01')");
        // The changes build on one another, so the list follows the order in which save() runs its
        // checks. Each change clears one failure and exposes the next. The duplicate-code lookup
        // comes only after every header field is filled. An empty focus means that check moves the
        // focus to no header field. A prepayment of zero is refused with the focus on FAllMoney.
        struct Step { std::function<void()> change; QString message; QString focus; };
        const QList<Step> steps = {
            {[] {}, "供货商不能为空!", "FProviderID"},
            {[&] { bill.setHeader("FProviderID", "p1"); bill.setHeader("FBillCode", ""); }, "单号不能为空!", "FBillCode"},
            {[&] { bill.setHeader("FBillCode", "FK-USED"); bill.setHeader("FBillDate", ""); }, "开单日期不能为空!", "FBillDate"},
            {[&] { bill.setHeader("FBillDate", "2026-02-01"); bill.setHeader("FPayType", ""); }, "付款类型不能为空!", "FPayType"},
            {[&] { bill.setHeader("FPayType", "应付款"); }, "结算帐户不能为空!", "FBankID"},
            {[&] { bill.setHeader("FBankID", "bk1"); }, "单号不能重复，请重新输入!", "FBillCode"},
            {[&] { bill.setHeader("FBillCode", "FK-NEW"); }, "明细不能为空!", ""},
            {[&] { bill.setHeader("FPayType", "预付款"); }, "预付款金额不能小于等于零！", "FAllMoney"},
        };
        for (const Step& s : steps) {
            s.change();
            prompt.expect(s.message);
            QVERIFY2(!bill.save(), qPrintable(s.message));
            QCOMPARE(bill.focusField(), s.focus);
        }
        // A prepayment of 500 without lines saves.
        bill.setHeader("FAllMoney", 500);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
    }

    void lineAmountsAgainstWhatIsOpen()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // Open 300 (B1) and a credit of −200 (R1); payment, discount and the refusal.
        struct Case { QString bill; double payment; double discount; QString message; };
        // A non-empty message means save must refuse with it. An empty one means the bill saves
        // and is removed at once, so the next case finds B1 (300) and R1 (−200) fully open again.
        // The cases show that a payment must be non-zero and lie between zero and the open amount
        // on its side: 350 and −10 fail for B1, while −250 and 50 fail for R1. They also show that
        // a discount must lie between 0 and the payment, so a credit line takes none.
        const QList<Case> cases = {
            {"B1", 0, 0, "付款金额不能为空或零!"},
            {"B1", 350, 0, "付款不能超过或低于未付金额!"},
            {"B1", -10, 0, "付款不能超过或低于未付金额!"},
            {"B1", 300.004, 0, ""},                       // equal to the cent
            {"B1", 300, -1, "折扣金额不能小于零或大于本次付款！"},
            {"B1", 300, 301, "折扣金额不能小于零或大于本次付款！"},
            {"B1", 300, 300, ""},
            {"R1", -150, 0, ""},
            {"R1", -250, 0, "付款不能超过或低于未付金额!"},
            {"R1", 50, 0, "付款不能超过或低于未付金额!"},
            {"R1", -150, 5, "折扣金额不能小于零或大于本次付款！"},
        };
        // Each case gets a fresh session, and calculate() runs before save so the header total
        // matches the line and only the line checks can refuse.
        for (const Case& c : cases) {
            BillSession bill(PaymentKinds::payment());
            start(bill);
            Settlement::takeBills(bill, t(), rowsOf("p1", {c.bill}));
            bill.lines().setValue(0, "FPayMent", c.payment);
            bill.lines().setValue(0, "FDisMoney", c.discount);
            Settlement::calculate(bill, t());
            if (c.message.isEmpty()) {
                prompt.expect("信息保存成功!");
                QVERIFY2(bill.save(), qPrintable(QString("%1 %2").arg(c.bill).arg(c.payment)));
                prompt.expect("是否删除当前单据?", Prompt::Yes);
                QVERIFY(bill.remove());
            } else {
                prompt.expect(c.message);
                QVERIFY2(!bill.save(), qPrintable(c.message));
            }
        }
        // A total typed by hand passes when it equals the lines to the cent.
        BillSession bill(PaymentKinds::payment());
        start(bill);
        Settlement::takeBills(bill, t(), rowsOf("p1", {"B1", "B2"}));
        bill.lines().setValue(0, "FPayMent", 100.1);
        bill.lines().setValue(1, "FPayMent", 200.2);
        // 100.1 + 200.2 should give 300.3. A header of 300.31 is one cent off and is refused,
        // while 300.3 passes even though the double sum need not equal 300.3 exactly, so the
        // comparison is made in cents.
        bill.setHeader("FAllMoney", 300.31);
        prompt.expect("付款金额不等于明细付款金额合计！");
        QVERIFY(!bill.save());
        bill.setHeader("FAllMoney", 300.3);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        keptValuesAgree();
    }

    void overPaymentIsJudgedOnWhatTheDatabaseHolds()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // Two payments pick B1 (300 open); the later save finds nothing open any more.
        BillSession first(PaymentKinds::payment()), second(PaymentKinds::payment());
        // Both sessions take B1 while it still shows 300 open, so both lines are built from the
        // same open amount.
        for (BillSession* b : {&first, &second}) {
            start(*b);
            Settlement::takeBills(*b, t(), rowsOf("p1", {"B1"}));
        }
        prompt.expect("信息保存成功!");
        QVERIFY(first.save());
        // The second save judges the line against the database, where B1 is already fully paid. It
        // refuses, stays in editing, and B1 is not paid twice.
        prompt.expect("付款不能超过或低于未付金额!");
        QVERIFY(!second.save());
        QVERIFY(second.isEditing());
        QCOMPARE(paid("B_BuyMain", "B1"), 300.0);
        // A line of another provider's bill is refused.
        BillSession other(PaymentKinds::payment());
        start(other, "p2");
        Settlement::takeBills(other, t(), rowsOf("p2", {"B3"}));
        // Switching the header provider leaves a line for B3, a p2 bill. Save refuses and B3 stays
        // unpaid.
        other.setHeader("FProviderID", "p1");
        prompt.expect("明细中有其他供应商的单据，不能保存！");
        QVERIFY(!other.save());
        QCOMPARE(paid("B_BuyMain", "B3"), 0.0);
        keptValuesAgree();
    }

    void prepaymentAndOpeningPayable()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession advance(PaymentKinds::payment());
        start(advance);
        advance.setHeader("FPayType", "预付款");
        advance.setHeader("FAllMoney", 500);
        prompt.expect("信息保存成功!");
        QVERIFY(advance.save());
        // The saved prepayment appears as an open item of −500 under its own id: a credit that a
        // later payment can take.
        const QList<QSqlRecord> rows = rowsOf("p1", {advance.billID()});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("FBillType").toString(), QString("预付款"));
        QCOMPARE(rows.first().value("FUnPayMoney").toDouble(), -500.0);
        // Untouched, the prepayment may still be edited.
        QVERIFY(advance.edit());
        advance.cancel();

        // A payment offsets 300 of it against B2 and pays off 400 of the opening payable.
        BillSession pay(PaymentKinds::payment());
        start(pay);
        // The ids name the prepayment, B2 and the opening payable row whose FBillID is p1, which
        // gives three lines.
        Settlement::takeBills(pay, t(), rowsOf("p1", {advance.billID(), "B2", "p1"}));
        QCOMPARE(pay.lines().lineCount(), 3);
        // Lines are found by FBillType because their order comes from sp_B_UnPay. B2's line keeps
        // its full 500, so the total is 500 − 300 + 400 = 600.
        for (int r = 0; r < 3; ++r) {
            const QString type = pay.lines().value(r, "FBillType").toString();
            if (type == "预付款") pay.lines().setValue(r, "FPayMent", -300);
            if (type == "期初应付") pay.lines().setValue(r, "FPayMent", 400);
        }
        Settlement::calculate(pay, t());
        QCOMPARE(pay.header("FAllMoney").toDouble(), 600.0);
        prompt.expect("信息保存成功!");
        QVERIFY(pay.save());
        // The prepayment keeps 300 of its 500 as paid. The opening payable's paid part is kept on
        // the provider row, 400 of 1000, leaving 600 open.
        QCOMPARE(paid("B_AccountPay", advance.billID()), 300.0);
        QCOMPARE(DM->QueryValue("SELECT FPayMoney FROM Bs_ProviderInfo WHERE FProviderID='p1'").toDouble(), 400.0);
        QCOMPARE(rowsOf("p1", {"p1"}).first().value("FUnPayMoney").toDouble(), 600.0);
        keptValuesAgree();

        // Part of it offset: the prepayment is final.
        advance.load(advance.billID());
        prompt.expect("该预付单，金额已有抵消，不允许修改，删除！");
        QVERIFY(!advance.edit());
        prompt.expect("该预付单，金额已有抵消，不允许修改，删除！");
        QVERIFY(!advance.remove());
        // A rebuild after the kept values were spoilt gives them back.
        DM->ExecSQL("UPDATE B_BuyMain SET FPayMoney=0");
        QVERIFY(!Effects::differences(DM->AdoConn()).isEmpty());
        Effects::rebuild(DM->AdoConn());
        keptValuesAgree();
        QCOMPARE(paid("B_BuyMain", "B2"), 500.0);
    }
};

QTEST_MAIN(TestPayment)
#include "tst_payment.moc"
