/*
 * Tests customer receipts on a fresh account set. prepare seeds two members, a bank account, a
 * stock, one service goods, three sales and one return. Each slot then drives a receipt
 * BillSession through start, Settlement::takeBills, Settlement::calculate and save. rowsOf narrows
 * the open-bill query to chosen bill IDs, paid reads back what a saved receipt wrote onto a bill,
 * and keptValuesAgree checks that Effects::differences finds nothing afterwards. Each slot builds
 * its own TestAccountSet and ScriptedPrompt, and every prompt.expect is set just before the call
 * that should show that message.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "database/Effects.h"
#include "database/UnPay.h"
#include "frameworks/settlement/SettlementKind.h"
#include "sales/ClientCard.h"
#include "sales/ReceiptKinds.h"
#include "sales/SalesKinds.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// Customer receipts: a member's open sales-side bills, receipts settling them (partly, with
// credits and advances), the bills they freeze and the receipt's own texts.
class TestReceipts : public QObject {
    Q_OBJECT

    static const SettlementTexts& t() { return ReceiptKinds::texts(); }

    static void prepare()
    {
        // FEnable 0 leaves the member usable; tst_salesbill shows a member with FEnable 1 refused
        // as disabled.
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FEnable) VALUES('c1','A100','张三',0)");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FEnable) VALUES('c2','A200','李四',0)");
        DM->ExecSQL("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('bk1','901','工商银行')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        // Services move no stock: the sales here are about money.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FStockID,FProperty,FSalePrice) VALUES('g1','0001','打蜡','s1',0,100)");
        // FAllMoney becomes the open amount: c1 owes 800 and 300 and has a return of 100, which
        // the list shows as −100. c2's sale of 50 must never appear in c1's lists. Each bill uses
        // the same text for FBillID and FBillCode.
        const QList<QStringList> bills = {{"S_SellMain", "S1", "c1", "800"}, {"S_SellMain", "S2", "c1", "300"},
                                          {"S_ReturnMain", "T1", "c1", "100"}, {"S_SellMain", "S3", "c2", "50"}};
        // Only the values can be bound, so the table name is spliced in with arg.
        for (const QStringList& b : bills)
            DM->ExecSQL(QString("INSERT INTO %1(FBillID,FBillCode,FBillDate,FClientID,FAllMoney) VALUES(?,?,'2026-01-10',?,?)").arg(b[0]),
                        {b[1], b[1], b[2], b[3].toDouble()});
    }

    // Keeps the member's open-bill records whose FBillID is in ids, in the query's order. An ID
    // that is no longer open yields no record, which settlementsAreReceived relies on after the
    // full receipt.
    static QList<QSqlRecord> rowsOf(const QString& client, const QStringList& ids)
    {
        UnPay::Filter f;
        f.partner = client;
        QList<QSqlRecord> out;
        for (const QSqlRecord& r : sp_S_UnPay(DM->AdoConn(), f, 1))
            if (ids.contains(r.value("FBillID").toString())) out << r;
        return out;
    }

    // Opens a new receipt for member c1 (card A100) on account bk1. A failing QVERIFY here only
    // returns from this helper; the calling test goes on.
    static void start(BillSession& bill)
    {
        bill.load();
        bill.add();
        QVERIFY(ClientCard::enter(bill, "A100"));
        bill.setHeader("FBankID", "bk1");
    }

    // Reads the FPayMoney that a saved receipt wrote back onto the bill row.
    static double paid(const QString& table, const QString& id)
    {
        return DM->QueryValue(QString("SELECT FPayMoney FROM %1 WHERE FBillID=?").arg(table), {id}).toDouble();
    }

    static void keptValuesAgree()
    {
        // differences returns one text per disagreement, and joining them puts all of them in the
        // failure message.
        const QStringList diff = Effects::differences(DM->AdoConn());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

private slots:
    void partReceiptFreezesTheSale()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // Only the member's bills; the return is a credit.
        UnPay::Filter f;
        f.partner = "c1";
        QStringList seen;
        for (const QSqlRecord& r : sp_S_UnPay(DM->AdoConn(), f, 1))
            seen << r.value("FBillType").toString() + " " + QString::number(r.value("FUnPayMoney").toDouble());
        // c2's sale of 50 is absent, and the return is listed negative, so it lowers what c1 owes.
        QCOMPARE(seen, QStringList({"批发销售 800", "批发销售 300", "批发退货 -100"}));

        BillSession bill(ReceiptKinds::receipt());
        start(bill);
        // Only S1 is taken, so the receipt has a single line.
        Settlement::takeBills(bill, t(), rowsOf("c1", {"S1"}));
        // The member is tied to the lines taken over.
        QVERIFY(Settlement::hasLines(bill));
        // A line set to 500 leaves the header amount behind. The first save is refused, and it
        // succeeds only after calculate copies the lines' sum into the header.
        bill.lines().setValue(0, "FPayMent", 500);
        prompt.expect("收款金额不等于明细收款金额合计！");
        QVERIFY(!bill.save());
        QVERIFY(Settlement::calculate(bill, t()));
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(paid("S_SellMain", "S1"), 500.0);
        // 800 − 500 leaves 300 open on S1.
        QCOMPARE(rowsOf("c1", {"S1"}).first().value("FUnPayMoney").toDouble(), 300.0);

        BillSession sale(SalesKinds::sell());
        sale.load("S1");
        QVERIFY(sale.locate("S1"));
        prompt.expect("该销售单已收款,不能修改/删除!");
        // Any money received on a sale locks it against editing.
        QVERIFY(!sale.edit());

        // The return settled as a credit is frozen with its own text.
        BillSession second(ReceiptKinds::receipt());
        start(second);
        Settlement::takeBills(second, t(), rowsOf("c1", {"S2", "T1"}));
        // takeBills alone sets the header to the lines' total: 300 for S2 plus −100 for T1 gives
        // 200.
        QCOMPARE(second.header("FAllMoney").toDouble(), 200.0);
        prompt.expect("信息保存成功!");
        QVERIFY(second.save());
        // The return's paid amount is stored as a positive 100, although the list showed −100.
        QCOMPARE(paid("S_ReturnMain", "T1"), 100.0);
        BillSession ret(SalesKinds::sellReturn());
        ret.load("T1");
        QVERIFY(ret.locate("T1"));
        prompt.expect("该销售单已还款,不能修改/删除!");
        QVERIFY(!ret.edit());
        keptValuesAgree();
    }

    // A repair settlement is owed like a sale: listed open, settled by a receipt, kept paid.
    void settlementsAreReceived()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // A repair settlement (FBillType 'A') of 600 is expected to be listed as 结算单 and owed in
        // full.
        DM->ExecSQL("INSERT INTO WX_FootMain(FBillID,FBillCode,FBillDate,FClientID,FAllMoney,FBillType)"
                    " VALUES('J1','J1','2026-01-12','c1',600,'A')");
        const QList<QSqlRecord> open = rowsOf("c1", {"J1"});
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().value("FBillType").toString(), QString("结算单"));
        QCOMPARE(open.first().value("FUnPayMoney").toDouble(), 600.0);
        BillSession bill(ReceiptKinds::receipt());
        start(bill);
        Settlement::takeBills(bill, t(), open);
        QVERIFY(Settlement::calculate(bill, t()));
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(paid("WX_FootMain", "J1"), 600.0);
        // Once the bill is fully paid, it drops out of the open list.
        QVERIFY(rowsOf("c1", {"J1"}).isEmpty());
        keptValuesAgree();
    }

    void receiptTexts()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(ReceiptKinds::receipt());
        bill.load();
        bill.add();
        bill.setHeader("FBankID", "bk1");
        // Saving without a member is refused first, and the focus goes to the member field.
        prompt.expect("车主姓名不能为空!");
        QVERIFY(!bill.save());
        QCOMPARE(bill.focusField(), QString("FClientID"));
        prompt.expect("请先选择会员姓名！");
        QVERIFY(!Settlement::mayQuote(bill, t()));
        QVERIFY(ClientCard::enter(bill, "A100"));
        // An emptied receipt type is refused before any amount check.
        bill.setHeader("FPayType", "");
        prompt.expect("收款类型不能为空!");
        QVERIFY(!bill.save());
        // With the advance type, quoting bills and calculate are both refused, and save wants a
        // positive amount.
        bill.setHeader("FPayType", "预收款");
        prompt.expect("收款类型为：应收款，才可选择收款单据！");
        QVERIFY(!Settlement::mayQuote(bill, t()));
        prompt.expect("收款类型应为：应收款！");
        QVERIFY(!Settlement::calculate(bill, t()));
        prompt.expect("预收款金额不能小于等于零！");
        QVERIFY(!bill.save());
        bill.setHeader("FAllMoney", 250);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // The advance's ID is kept so that the next receipt can offset it.
        const QString advance = bill.billID();

        // Lines of 800 typed as 750; an over-receipt; then the advance offset in part.
        BillSession pay(ReceiptKinds::receipt());
        start(pay);
        Settlement::takeBills(pay, t(), rowsOf("c1", {"S1"}));
        // A header of 750 against a line of 800 is refused as a mismatch.
        pay.setHeader("FAllMoney", 750);
        prompt.expect("收款金额不等于明细收款金额合计！");
        QVERIFY(!pay.save());
        // A line of 900 exceeds the 800 open. calculate still sums it into the header, but save
        // refuses the over-receipt. calculate's result is not checked here.
        pay.lines().setValue(0, "FPayMent", 900);
        Settlement::calculate(pay, t());
        prompt.expect("收款不能超过或低于未收金额!");
        QVERIFY(!pay.save());
        pay.lines().setValue(0, "FPayMent", 800);
        // The advance is taken as a second line, and −50 offsets part of it: 800 − 50 = 750.
        Settlement::takeBills(pay, t(), rowsOf("c1", {advance}));
        pay.lines().setValue(1, "FPayMent", -50);
        Settlement::calculate(pay, t());
        QCOMPARE(pay.header("FAllMoney").toDouble(), 750.0);
        prompt.expect("信息保存成功!");
        QVERIFY(pay.save());
        // The advance records 50 of its 250 as offset.
        QCOMPARE(paid("S_AccountPay", advance), 50.0);
        bill.load(advance);
        QVERIFY(bill.locate(advance));
        prompt.expect("该预收单，金额已有抵消，不允许修改，删除！");
        // An advance that is partly offset can no longer be edited.
        QVERIFY(!bill.edit());
        keptValuesAgree();
    }
};

QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
