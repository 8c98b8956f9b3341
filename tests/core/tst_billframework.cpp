#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/TakeOver.h"
#include "database/Schema.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// The bill framework on a kind declared here: a goods set with a blank line and a worker
// set without one, keyed by three columns (bill, item, line) as dispatch lines are.
namespace {
using namespace col;

void declareTables()
{
    auto& schema = const_cast<Schema&>(Schema::instance());
    if (schema.table("T_FwMain")) return;
    schema.add({"T_FwMain",
                {key("FBillID"), text("FBillCode", 20), date("FBillDate"), moment("FMakeTime"), text("FUserName", 100),
                 real("FAllMoney", "0"), text("FRemark", 200), text("FType", 20), key("FInStockID"), key("FOutStockID")},
                {"FBillID"},
                {{{"FBillCode"}, true}}});
    schema.add({"T_FwGoods",
                {key("FBillID"), integer("FListID"), key("FGoodsID"), text("FGoodsCode", 20), text("FBarCode", 20),
                 key("FUnitID"), key("FColourID"), key("FStockID"), key("FInStockID"), key("FOutStockID"),
                 text("FType", 20), real("FAmount", "0"), real("FPrice", "0"), real("FDiscount"), real("FAllMoney", "0")},
                {"FBillID", "FListID"},
                {}});
    schema.add({"T_FwWork",
                {key("FWXBillID"), integer("FWXListID"), integer("FListID"), key("FEmployeeID"), real("FAmount", "0"),
                 real("FAllMoney", "0")},
                {"FWXBillID", "FWXListID", "FListID"},
                {}});
}

// A worker's commission: hours × 10.
void workMoney(BillSession&, BillLineSet& lines, int row)
{
    lines.setValue(row, "FAllMoney", lines.value(row, "FAmount").toDouble() * 10);
}

BillKind fwKind()
{
    BillKind k;
    k.caption = "测试单";
    k.windowKey = "frmFwMain";
    k.moduleID = "Buy001";
    k.headerTable = "T_FwMain";
    // The goods set must have a line; the workers may be none.
    k.saveChecks = {SaveCheck::number(), SaveCheck::date("日期不能为空!"), SaveCheck::unique(), SaveCheck::linesNotEmpty(0),
                    SaveCheck::lineChecks()};
    LineSetKind goods = LineSetKind::goods("T_FwGoods", "frmStockMoveMain");
    goods.checks = {LineCheck::notZero("FAmount", "数量不能为空或零!")};
    LineSetKind work;
    work.name = "work";
    work.table = "T_FwWork";
    work.billKey = "FWXBillID";
    work.keys = {"FWXBillID", "FWXListID", "FListID"};
    work.blankLine = false;
    work.filledBy = "FEmployeeID";
    work.goodsDisplay = false;
    work.codeEntry.table.clear();
    work.lineMoney = &workMoney;
    work.moneyInputs = {"FAmount"};
    work.checks = {LineCheck::notEmpty("FEmployeeID", "员工不能为空!")};
    k.lineSets = {goods, work};
    // Transfers copy both warehouses of the header into every line before the checks.
    k.normalise = [](BillSession& s) {
        for (int r = 0; r < s.lines().lineCount(); ++r)
            if (!s.lines().isBlank(r))
                s.lines().setValues(r, {{"FInStockID", s.header("FInStockID")}, {"FOutStockID", s.header("FOutStockID")}});
    };
    return k;
}

int count(const QString& sql, const Params& p = {}) { return DM->QueryValue(sql, p).toInt(); }

void prepareGoods()
{
    DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
    DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
    DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s2','分店仓')");
    DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice)"
                " VALUES('g1','0001','6901','全合成机油','u1','s1',1,100)");
    DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e1','01','张师傅')");
    DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e2','02','李师傅')");
}

// A bill with one goods line and workers on items 1 and 2.
void fillBill(BillSession& bill)
{
    bill.setHeader("FInStockID", "s2");
    bill.setHeader("FOutStockID", "s1");
    QVERIFY(bill.enterCode(0, 0, "FGoodsCode", "0001"));
    bill.lines(0).setValue(0, "FAmount", 3);
    BillLineSet& work = bill.lines(1);
    work.appendLine({{"FWXListID", 1}, {"FEmployeeID", "e1"}, {"FAmount", 2}});
    work.appendLine({{"FWXListID", 1}, {"FEmployeeID", "e2"}, {"FAmount", 1.5}});
    work.appendLine({{"FWXListID", 2}, {"FEmployeeID", "e1"}, {"FAmount", 1}});
}
} // namespace

class TestBillFramework : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { declareTables(); }

    // Add, save, edit, delete a line in each set, cancel, delete the bill: all sets together.
    void lifeCycleOverTwoSets()
    {
        TestAccountSet set;
        prepareGoods();
        ScriptedPrompt prompt;
        BillSession bill(fwKind());
        bill.load();
        QVERIFY(bill.add());
        QCOMPARE(bill.lines(0).lineCount(), 1); // the goods set's blank line
        QCOMPARE(bill.lines(1).lineCount(), 0); // the worker set keeps none
        fillBill(bill);
        BillLineSet& work = bill.lines(1);
        // Numbered within their item.
        QCOMPARE(work.value(1, "FListID").toInt(), 2);
        QCOMPARE(work.value(2, "FListID").toInt(), 1);
        QCOMPARE(work.value(1, "FAllMoney").toDouble(), 15.0);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        const QString id = bill.billID();
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwGoods WHERE FBillID=?", {id}), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwWork WHERE FWXBillID=?", {id}), 3);
        // The goods money and both sets' money make the total; the header's warehouses went into the line.
        QCOMPARE(DM->QueryValue("SELECT FAllMoney FROM T_FwMain WHERE FBillID=?", {id}).toDouble(), 300.0 + 20 + 15 + 10);
        QCOMPARE(DM->QueryValue("SELECT FInStockID FROM T_FwGoods WHERE FBillID=?", {id}), QString("s2"));

        // Edit: delete one worker line and change the goods line; cancel forgets it.
        QVERIFY(bill.edit());
        prompt.expect("是否删除明细记录?", Prompt::Yes);
        QVERIFY(bill.deleteLine(1, 0));
        bill.lines(0).setValue(0, "FAmount", 4);
        bill.cancel();
        QCOMPARE(bill.lines(1).lineCount(), 3);
        QCOMPARE(bill.lines(0).value(0, "FAmount").toDouble(), 3.0);

        QVERIFY(bill.edit());
        prompt.expect("是否删除明细记录?", Prompt::Yes);
        QVERIFY(bill.deleteLine(1, 0));
        prompt.expect("是否删除明细记录?", Prompt::Yes);
        QVERIFY(bill.deleteLine(0, 0));
        QCOMPARE(bill.lines(0).lineCount(), 1); // the blank line stays
        prompt.expect("明细不能为空!");
        QVERIFY(!bill.save() && bill.isEditing());
        QVERIFY(bill.enterCode(0, 0, "条形码", "6901")); // by caption as well
        bill.lines(0).setValue(0, "FAmount", 1);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwWork WHERE FWXBillID=?", {id}), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwWork WHERE FWXBillID=? AND FWXListID=1 AND FListID=2", {id}), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwGoods WHERE FBillID=? AND FListID=2", {id}), 1);

        // A worker line without its worker is refused by the set's own check.
        QVERIFY(bill.edit());
        bill.lines(1).setValue(0, "FEmployeeID", QString());
        prompt.expect("员工不能为空!");
        QVERIFY(!bill.save());
        bill.cancel();

        prompt.expect("是否删除当前单据?", Prompt::Yes);
        QVERIFY(bill.remove());
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwWork"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwGoods"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwMain"), 0);
        QVERIFY(prompt.allAnswered());
    }

    // A save refused inside the transaction, and one whose transaction fails after the
    // lines were sent, leave nothing written; the retry stores everything exactly once.
    void failedSavesLoseNothing_data()
    {
        QTest::addColumn<bool>("databaseError");
        QTest::newRow("refused by the in-transaction check") << false;
        QTest::newRow("statement failing after the lines were sent") << true;
    }
    void failedSavesLoseNothing()
    {
        QFETCH(bool, databaseError);
        TestAccountSet set;
        prepareGoods();
        ScriptedPrompt prompt;
        int fails = 1;
        BillKind kind = fwKind();
        kind.inTransaction = [&fails, databaseError](BillSession& s) {
            if (fails-- <= 0) return true;
            if (databaseError) DM->AdoConn().exec("INSERT INTO T_NoSuchTable(FX) VALUES(1)");
            return s.refuse(QStringLiteral("库存已变化，请重新核对!"));
        };
        BillSession bill(kind);
        bill.load();
        bill.add();
        fillBill(bill);
        prompt.expect(databaseError ? "单据保存失败!" : "库存已变化，请重新核对!");
        QVERIFY(!bill.save());
        QVERIFY(bill.isEditing());
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwMain"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwGoods"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwWork"), 0);
        QCOMPARE(bill.lines(0).lineCount(), 2); // the blank line is back
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwMain"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwGoods"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwWork"), 3);
        // An edit that fails after its deletes were sent keeps them pending for the retry.
        fails = 1;
        QVERIFY(bill.edit());
        prompt.expect("是否删除明细记录?", Prompt::Yes);
        QVERIFY(bill.deleteLine(1, 2));
        prompt.expect(databaseError ? "单据保存失败!" : "库存已变化，请重新核对!");
        QVERIFY(!bill.save());
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwWork"), 3);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(count("SELECT COUNT(*) FROM T_FwWork"), 2);
        QVERIFY(prompt.allAnswered());
    }

    // Loss or overflow: the header's type turns the stock sign over.
    void headerDependentStockSign()
    {
        TestAccountSet set;
        prepareGoods();
        ScriptedPrompt prompt;
        BillKind kind = fwKind();
        kind.lineSets[1].checks.clear();
        LineStock& stock = kind.lineSets[0].stock;
        stock = {"FStockID", "-FAmount", "-FAmount", "FAmount", [](const BillSession& s) {
                     return s.header("FType").toString() == QStringLiteral("报溢") ? -1 : 1;
                 }};
        BillSession bill(kind);
        bill.load();
        bill.add();
        bill.setHeader("FType", "报损");
        QVERIFY(bill.enterCode(0, 0, "FGoodsCode", "0001"));
        bill.lines(0).setValue(0, "FAmount", 5);
        prompt.expect("操作中断，导致负库存，是否查看明细？", Prompt::No); // nothing in stock to lose
        QVERIFY(!bill.save());
        bill.setHeader("FType", "报溢");
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QVERIFY(prompt.allAnswered());
    }

    // Code entry and the goods selector fill a transfer line by the same rule.
    void codeEntryAndSelectorFillAlike()
    {
        TestAccountSet set;
        prepareGoods();
        BillSession bill(fwKind());
        bill.load();
        bill.add();
        bill.setHeader("FInStockID", "s2");
        bill.setHeader("FOutStockID", "s1");
        QVERIFY(bill.enterCode(0, 0, "FBarCode", "6901"));
        const QSqlRecord goods = DM->OpenSQL("SELECT * FROM Bs_GoodsInfo WHERE FGoodsID='g1'").first();
        GoodsPick::write(GoodsPick::ruleFor("frmStockMoveMain"), bill.pickTarget(0), goods);
        BillLineSet& lines = bill.lines(0);
        QCOMPARE(lines.lineCount(), 3);
        for (const char* f : {"FGoodsID", "FBarCode", "FInStockID", "FOutStockID", "FAmount", "FPrice", "FStockID", "FAllMoney"})
            QCOMPARE(lines.value(1, f), lines.value(0, f));
        QCOMPARE(lines.value(0, "FInStockID").toString(), QString("s2"));
        QCOMPARE(lines.value(0, "FAllMoney").toDouble(), 100.0);
        // On a filled line the selector replaces that line's goods; no line is added.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FBuyPrice)"
                    " VALUES('g2','0002','刹车片','u1',1,80)");
        bill.fillFromGoods(0, 0, DM->OpenSQL("SELECT * FROM Bs_GoodsInfo WHERE FGoodsID='g2'").first());
        QCOMPARE(lines.lineCount(), 3);
        QCOMPARE(lines.value(0, "FGoodsID").toString(), QString("g2"));
        QCOMPARE(lines.value(0, "FGoodsName").toString(), QString("刹车片"));
        QCOMPARE(lines.value(0, "FAllMoney").toDouble(), 80.0);
    }

    // Goods created at another workstation are found by code and named at once; opening
    // a bill reads only the goods its lines show.
    void lookupsFetchByKey()
    {
        TestAccountSet set;
        prepareGoods();
        ScriptedPrompt prompt;
        LookupList& goods = DM->lookup("qryGoodsInfo");
        QCOMPARE(goods.rowCount(), 0); // never read whole
        auto other = set.connect();
        other->exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice)"
                    " VALUES('g9','0009','雨刮片','u1','s1',1,25)");
        BillSession bill(fwKind());
        bill.load();
        bill.add();
        QVERIFY(bill.enterCode(0, 0, "FGoodsCode", "0009"));
        QCOMPARE(bill.lines(0).value(0, "FGoodsName").toString(), QString("雨刮片"));
        bill.lines(0).setValue(0, "FAmount", 2);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // Reopened: one statement fetches the goods of every line.
        goods.reopen();
        const int before = goods.reads();
        bill.load(bill.billID());
        QCOMPARE(bill.lines(0).value(0, "FGoodsName").toString(), QString("雨刮片"));
        QCOMPARE(goods.reads() - before, 1);
        QCOMPARE(goods.rowCount(), 1);
        // A renamed goods shows its new name once the list is read again.
        other->exec("UPDATE Bs_GoodsInfo SET FGoodsName='雨刮器' WHERE FGoodsID='g9'");
        goods.reopen();
        QCOMPARE(bill.lines(0).value(0, "FGoodsName").toString(), QString("雨刮器"));
        // A small list reads again only when its table changed.
        LookupList& stocks = DM->lookup("qryStock");
        const int reads = stocks.reads();
        stocks.refresh();
        QCOMPARE(stocks.reads(), reads);
        other->exec("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s3','后场仓')");
        stocks.refresh();
        QCOMPARE(stocks.reads(), reads + 1);
        QCOMPARE(stocks.lookup("s3", "FStockName").toString(), QString("后场仓"));
    }
};

QTEST_GUILESS_MAIN(TestBillFramework)
#include "tst_billframework.moc"
