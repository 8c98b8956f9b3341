/*
 * Exercises the four stock bill kinds (initial stock, transfer, loss or overflow, stocktaking)
 * through BillSession. Each slot uses a fresh TestAccountSet seeded by prepare() with the same
 * unit, two colours, two warehouses and two goods. Every expected message is queued on the
 * ScriptedPrompt with expect() just before the call that should raise it, and that call's boolean
 * result shows whether the save, edit or delete went through. Stock is read straight from
 * C_StockMain with stock(). After bill changes, keptEqualsRebuild() asks Effects::differences
 * whether the kept stock still matches a rebuild from the bills.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "database/Effects.h"
#include "stock/StockInitAudit.h"
#include "stock/StockKinds.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// The four stock bills: their save checks in order, the stock each moves (and gives back on
// edit, delete and 反启用), the negative-stock refusals; after every scenario the kept
// stock equals a rebuild.
class TestStockBills : public QObject {
    Q_OBJECT

    void prepare()
    {
        // The scenarios lean on these rows. g1 (code 0001) has no colour, home warehouse s1, buy
        // price 100 and cost price 80; the initial bill takes its price from the 100 and the
        // stocktaking line from the 80. g2 (code 0002) carries red by default.
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        DM->ExecSQL("INSERT INTO Bs_Colour(FColourID,FChColourName) VALUES('red','红'),('blue','蓝')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库'),('s2','配件仓')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice,FCostPrice)"
                    " VALUES('g1','0001','6901','全合成机油','u1','s1',1,100,80)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice,FColourID,FCostPrice)"
                    " VALUES('g2','0002','车漆','u1','s1',1,50,'red',40)");
    }

    // Sums every C_StockMain row of the goods in the warehouse, giving 0 when there is none. A
    // null colour is passed as an empty string, so a call without a colour counts only colourless
    // rows (NULL or empty), not the sum over all colours.
    static double stock(const QString& goods, const QString& warehouse, const QString& colour = {})
    {
        return DM->QueryValue("SELECT coalesce(sum(FAmount),0) FROM C_StockMain WHERE FGoodsID=? AND FStockID=? AND coalesce(FColourID,'')=?",
                              {goods, warehouse, colour.isNull() ? QString("") : colour})
            .toDouble();
    }

    // An empty list of differences passes; otherwise the lines become the failure message.
    static void keptEqualsRebuild()
    {
        const QStringList diff = Effects::differences(DM->AdoConn());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

    // An initial stock bill of g1 × amount in s1, saved and put in force.
    QString openingStock(ScriptedPrompt& prompt, double amount, const QString& warehouse = "s1")
    {
        // Returns the new bill's ID, or an empty string when either the save or putting it in
        // force fails; callers check isEmpty().
        BillSession bill(StockKinds::init());
        bill.load();
        bill.add();
        bill.enterCode(0, "商品编号", "0001");
        bill.lines().setValue(0, "FAmount", amount);
        bill.lines().setValue(0, "FStockID", warehouse);
        prompt.expect("信息保存成功!");
        if (!bill.save()) return {};
        prompt.expect("该单成功启用！");
        if (!StockInitAudit::run(bill)) return {};
        return bill.billID();
    }

private slots:
    // A saved initial bill moves nothing until StockInitAudit::run puts it in force. The same call
    // later takes it out of force again, and the caption shows which way the next run goes.
    void initialStockCountsOnlyInForce()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(StockKinds::init());
        bill.load();
        bill.add();
        QCOMPARE(bill.header("FAuditing").toInt(), 0);
        bill.enterCode(0, "商品编号", "0001");
        QCOMPARE(bill.lines().value(0, "FStockID").toString(), QString("s1")); // the goods' warehouse
        QCOMPARE(bill.lines().value(0, "FPrice").toDouble(), 100.0);
        bill.lines().setValue(0, "FAmount", 10);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(stock("g1", "s1"), 0.0); // saved, not in force
        QCOMPARE(StockInitAudit::caption(bill), QString("启用"));

        prompt.expect("该单成功启用！");
        QVERIFY(StockInitAudit::run(bill));
        QCOMPARE(stock("g1", "s1"), 10.0);
        // Being in force sets DM->StockInitAudited and stores FAuditing 1 for the bill in
        // C_StockInitList.
        QVERIFY(DM->StockInitAudited);
        QCOMPARE(StockInitAudit::caption(bill), QString("反启用"));
        QCOMPARE(DM->QueryValue("SELECT FAuditing FROM C_StockInitList WHERE FBillID=?", {bill.billID()}), QString("1"));

        // In force: no other bill, no edit, no delete.
        prompt.expect("仓库已初始化，不允许再次初始化！");
        // While an initial bill is in force no second one can be started, and the bill in force
        // can be neither edited nor deleted; the refusal shows a warning icon.
        QVERIFY(!bill.add());
        prompt.expect("该单已启用，不允许，修改／删除！");
        QVERIFY(!bill.edit());
        prompt.expect("该单已启用，不允许，修改／删除！");
        QVERIFY(!bill.remove());
        QCOMPARE(prompt.shown.last().icon, Prompt::Warning);

        // Sold down below the opening quantity (a loss of 7): 反启用 stops at the shortage.
        BillSession loss(StockKinds::lose());
        loss.load();
        loss.add();
        loss.setHeader("FType", "报损");
        loss.enterCode(0, "商品编号", "0001");
        loss.lines().setValue(0, "FAmount", 7);
        prompt.expect("信息保存成功!");
        QVERIFY(loss.save());
        prompt.expect("操作中断，导致负库存，是否查看明细？", ScriptedPrompt::No);
        // Opening 10 less the loss of 7 leaves 3, and taking the 10 back out would leave −7. So
        // the step is refused once the negative-stock question is answered No: the stock stays 3
        // and the bill stays in force.
        QVERIFY(!StockInitAudit::run(bill));
        QCOMPARE(stock("g1", "s1"), 3.0);
        QVERIFY(StockInitAudit::inForce(bill));

        // Deleting the loss gives its 7 back, so the stock is 10 again. Taking the opening bill
        // out of force then brings g1 in s1 to 0, clears DM->StockInitAudited and allows a new
        // initial bill.
        prompt.expect("是否删除当前单据?", ScriptedPrompt::Yes);
        QVERIFY(loss.remove());
        prompt.expect("该单成功反启用！");
        QVERIFY(StockInitAudit::run(bill));
        QCOMPARE(stock("g1", "s1"), 0.0);
        QVERIFY(!DM->StockInitAudited);
        QVERIFY(bill.add()); // allowed again
        bill.cancel();
        keptEqualsRebuild();
        QVERIFY(prompt.allAnswered());
    }

    void transferChecksAndMoves()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        QVERIFY(!openingStock(prompt, 10).isEmpty());
        BillSession bill(StockKinds::move());
        bill.load();
        bill.add();
        // A line typed before the warehouses were chosen.
        bill.enterCode(0, "商品编号", "0001");
        bill.lines().setValue(0, "FAmount", 4);
        QVERIFY(bill.lines().value(0, "FOutStockID").toString().isEmpty());
        struct Step { std::function<void()> change; QString message; };
        // The steps run cumulatively: each change cures the previous refusal and exposes the next.
        // This pins the check order as date, out-warehouse, in-warehouse, then the two being
        // equal.
        const QList<Step> steps = {
            {[&] { bill.setHeader("FBillDate", QString()); }, "开单日期不能为空!"},
            {[&] { bill.setHeader("FBillDate", DM->GetServerDate()); }, "调出仓库不能为空！"},
            {[&] { bill.setHeader("FOutStockID", "s1"); }, "调入仓库不能为空！"},
            {[&] { bill.setHeader("FInStockID", "s1"); }, "调出仓库和调入仓库不能同仓库！"},
        };
        for (const Step& s : steps) {
            s.change();
            prompt.expect(s.message);
            QVERIFY2(!bill.save(), qPrintable(s.message));
        }
        // F7 wants both warehouses, and different ones.
        prompt.expect("调出仓库和调入仓库不能同仓库！");
        QVERIFY(!bill.mayPickGoods(0, 1));
        bill.setHeader("FInStockID", "s2");
        QVERIFY(bill.mayPickGoods(0, 1));
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // With 10 opening and 4 moved, s1 holds 6 and s2 holds 4.
        QCOMPARE(DM->QueryValue("SELECT FOutStockID||'>'||FInStockID FROM C_StockMoveList WHERE FBillID=?", {bill.billID()}),
                 QString("s1>s2"));
        QCOMPARE(stock("g1", "s1"), 6.0);
        QCOMPARE(stock("g1", "s2"), 4.0);

        // More than the out-warehouse holds is refused and moves nothing.
        QVERIFY(bill.edit());
        // The edit is judged with the bill's own 4 counted back into s1, giving 10 available. A
        // request for 11 is short, and the refused save leaves s1 at 6. A request for 10 is
        // exactly enough and empties s1.
        bill.lines().setValue(0, "FAmount", 11);
        prompt.expect("操作中断，导致负库存，是否查看明细？", ScriptedPrompt::No);
        QVERIFY(!bill.save());
        QCOMPARE(stock("g1", "s1"), 6.0);
        bill.lines().setValue(0, "FAmount", 10);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(stock("g1", "s1"), 0.0);
        QCOMPARE(stock("g1", "s2"), 10.0);
        keptEqualsRebuild();

        prompt.expect("是否删除当前单据?", ScriptedPrompt::Yes);
        // Deleting gives the whole transfer back: s1 returns to 10 and s2 to 0.
        QVERIFY(bill.remove());
        QCOMPARE(stock("g1", "s1"), 10.0);
        QCOMPARE(stock("g1", "s2"), 0.0);
        keptEqualsRebuild();
        QVERIFY(prompt.allAnswered());
    }

    void lossTakesOverflowAdds()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        QVERIFY(!openingStock(prompt, 5).isEmpty());
        BillSession bill(StockKinds::lose());
        bill.load();
        bill.add();
        // The loss type is required before goods can be entered and again at save; a refused entry
        // writes no goods into the line, whether the value is left unset or empty.
        prompt.expect("损溢类型不能为空!"); // at code entry
        QVERIFY(!bill.enterCode(0, "商品编号", "0001"));
        QVERIFY(!bill.lines().value(0, "FGoodsID").isValid() || bill.lines().value(0, "FGoodsID").toString().isEmpty());
        bill.setHeader("FType", "报损");
        QVERIFY(bill.enterCode(0, "商品编号", "0001"));
        QCOMPARE(bill.lines().value(0, "FType").toString(), QString("报损"));
        bill.lines().setValue(0, "FAmount", 6);
        bill.setHeader("FType", QString());
        prompt.expect("损溢类型不能为空!"); // and at save
        QVERIFY(!bill.save());
        bill.setHeader("FType", "报损");
        prompt.expect("操作中断，导致负库存，是否查看明细？", ScriptedPrompt::No);
        // Only the opening 5 is in s1, so a loss of 6 would go negative; a loss of 2 then leaves
        // 3.
        QVERIFY(!bill.save()); // 6 lost of 5 held
        bill.lines().setValue(0, "FAmount", 2);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(stock("g1", "s1"), 3.0);

        // Turned into an overflow: the lines take the new type and add instead; never short.
        QVERIFY(bill.edit());
        // Switching the saved loss of 2 to an overflow of 20 gives the 2 back and adds 20: 3 + 2 +
        // 20 = 25. Deleting removes the 20 again, leaving 5.
        bill.setHeader("FType", "报溢");
        bill.lines().setValue(0, "FAmount", 20);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(DM->QueryValue("SELECT FType FROM C_StockLoseList WHERE FBillID=?", {bill.billID()}), QString("报溢"));
        QCOMPARE(stock("g1", "s1"), 25.0);
        keptEqualsRebuild();
        prompt.expect("是否删除当前单据?", ScriptedPrompt::Yes);
        QVERIFY(bill.remove());
        QCOMPARE(stock("g1", "s1"), 5.0);
        keptEqualsRebuild();
        QVERIFY(prompt.allAnswered());
    }

    // A stocktaking line reads its book amount from the counted warehouse, and its difference is
    // the count less the book. Saving moves the stock by that difference, so the book ends up
    // equal to the count.
    void stocktakingCorrectsTheBook()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        QVERIFY(!openingStock(prompt, 5).isEmpty());
        // g2 held in two colours in s1 (an overflow of each).
        BillSession over(StockKinds::lose());
        over.load();
        over.add();
        over.setHeader("FType", "报溢");
        over.enterCode(0, "商品编号", "0002");
        over.lines().setValue(0, "FAmount", 3);
        over.enterCode(1, "商品编号", "0002");
        over.lines().setValue(1, "FColourID", "blue");
        over.lines().setValue(1, "FAmount", 4);
        prompt.expect("信息保存成功!");
        QVERIFY(over.save());

        BillSession bill(StockKinds::check());
        bill.load();
        bill.add();
        prompt.expect("请先选择盘点仓库！");
        QVERIFY(!bill.enterCode(0, "商品编号", "0001"));
        bill.setHeader("FStockID", "s1");
        prompt.expect("该仓库找不到相应的商品！");
        // g2 is held in s1 in two colours, so entering its code is refused with the not-found
        // message and the line stays blank.
        bill.enterCode(0, "商品编号", "0002"); // two colour rows
        QVERIFY(bill.lines().isBlank(0));
        QVERIFY(bill.enterCode(0, "商品编号", "0001"));
        BillLineSet& lines = bill.lines();
        // Book and count both start at the 5 held, so the difference is 0. The price is the cost
        // price 80, not the buy price 100.
        QCOMPARE(lines.value(0, "FStockAmount").toDouble(), 5.0);
        QCOMPARE(lines.value(0, "FCheckAmount").toDouble(), 5.0);
        QCOMPARE(lines.value(0, "FAmount").toDouble(), 0.0);
        QCOMPARE(lines.value(0, "FPrice").toDouble(), 80.0); // the cost price
        // A blank line follows the filled one; entering the same goods there is refused, and the
        // line count stays 2.
        QCOMPARE(lines.lineCount(), 2);
        prompt.expect("该商品已存在！");
        bill.enterCode(1, "商品编号", "0001");
        QCOMPARE(lines.lineCount(), 2);

        lines.setValue(0, "FCheckAmount", -1);
        prompt.expect("盘点数量不能小于零!");
        QVERIFY(!bill.save());
        lines.setValue(0, "FCheckAmount", 0); // counted none: the whole book goes
        // Difference = count − book. A count of 0 gives 0 − 5 = −5, valued at 80 as −400; a count
        // of 2 gives −3.
        QCOMPARE(lines.value(0, "FAmount").toDouble(), -5.0);
        QCOMPARE(lines.value(0, "FAllMoney").toDouble(), -400.0);
        lines.setValue(0, "FCheckAmount", 2);
        QCOMPARE(lines.value(0, "FAmount").toDouble(), -3.0);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(stock("g1", "s1"), 2.0); // the book now equals the count
        // After the save the header total is −3 × 80 = −240. Deleting the bill gives the 3 back,
        // leaving 5.
        QCOMPARE(bill.header("FAllMoney").toDouble(), -240.0);
        keptEqualsRebuild();

        prompt.expect("是否删除当前单据?", ScriptedPrompt::Yes);
        QVERIFY(bill.remove());
        QCOMPARE(stock("g1", "s1"), 5.0);
        keptEqualsRebuild();
        QVERIFY(prompt.allAnswered());
    }

    // The book quantities are of the counted warehouse: it cannot change while lines exist,
    // and a line whose book is of another warehouse is refused at save, not moved.
    void countedWarehouseStaysWithLines()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        QVERIFY(!openingStock(prompt, 5).isEmpty());
        // Puts 3 of g1 into s2 by overriding the line warehouse, so s1 holds 5 and s2 holds 3.
        BillSession over(StockKinds::lose());
        over.load();
        over.add();
        over.setHeader("FType", "报溢");
        over.enterCode(0, "商品编号", "0001");
        over.lines().setValue(0, "FStockID", "s2");
        over.lines().setValue(0, "FAmount", 3);
        prompt.expect("信息保存成功!");
        QVERIFY(over.save());

        BillSession bill(StockKinds::check());
        bill.load();
        bill.add();
        QVERIFY(bill.setHeader("FStockID", "s1"));
        prompt.expect("该仓库找不到相应的商品！");
        // An unknown code fills no line, so the counted warehouse stays free. A filled line fixes
        // it, and a change to s2 is then refused, keeping s1.
        QVERIFY(!bill.enterCode(0, "商品编号", "9999")); // no such goods at all
        QVERIFY(!bill.headerFixed("FStockID"));
        QVERIFY(bill.enterCode(0, "商品编号", "0001"));
        QCOMPARE(bill.lines().value(0, "FStockAmount").toDouble(), 5.0);
        QVERIFY(bill.headerFixed("FStockID"));
        QVERIFY(!bill.setHeader("FStockID", "s2"));
        QCOMPARE(bill.header("FStockID").toString(), QString("s1"));

        // With the line deleted the warehouse is free again; the new line has s2's book.
        prompt.expect("是否删除明细记录?", ScriptedPrompt::Yes);
        QVERIFY(bill.deleteLine(0));
        QVERIFY(bill.setHeader("FStockID", "s2"));
        QVERIFY(bill.enterCode(0, "商品编号", "0001"));
        QCOMPARE(bill.lines().value(0, "FStockAmount").toDouble(), 3.0);

        // A line of another warehouse (written by any other way) is refused, nothing stored.
        bill.lines().setValue(0, "FStockID", "s1");
        prompt.expect("明细仓库与盘点仓库不一致!");
        QVERIFY(!bill.save());
        QCOMPARE(DM->QueryValue("SELECT count(*) FROM C_StockCheckMain"), QString("0"));
        bill.lines().setValue(0, "FStockID", "s2");
        // Counting 1 against s2's book of 3 brings s2 to 1 and leaves s1's 5 untouched.
        bill.lines().setValue(0, "FCheckAmount", 1);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(stock("g1", "s2"), 1.0);
        QCOMPARE(stock("g1", "s1"), 5.0);
        keptEqualsRebuild();
        QVERIFY(prompt.allAnswered());
    }

    // The row value indexes both kinds and own in numberAndLinesChecks, so the rows must stay in
    // the order initial, transfer, loss, stocktaking.
    void numberAndLinesChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("初始化库存") << 0;
        QTest::newRow("仓库调拨") << 1;
        QTest::newRow("报损报溢") << 2;
        QTest::newRow("仓库盘点") << 3;
    }

    // Every kind: number, date, uniqueness and empty lines, in that order.
    void numberAndLinesChecks()
    {
        QFETCH(int, kind);
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QList<BillKind> kinds = {StockKinds::init(), StockKinds::move(), StockKinds::lose(), StockKinds::check()};
        // These are the header values each kind's own save checks want, so the save gets through
        // to the empty-lines check; the initial bill needs none.
        const QVariantMap own[] = {{}, {{"FOutStockID", "s1"}, {"FInStockID", "s2"}}, {{"FType", "报溢"}}, {{"FStockID", "s1"}}};
        const QString table = kinds.at(kind).headerTable;
        // A stored bill coded X1 in the kind's header table, so reusing X1 trips the
        // duplicate-code check.
        DM->ExecSQL(QString("INSERT INTO %1(FBillID,FBillCode,FBillDate) VALUES('X1','X1','2024-01-02')").arg(table));
        BillSession bill(kinds.at(kind));
        bill.load();
        QVERIFY(bill.add());
        for (auto it = own[kind].begin(); it != own[kind].end(); ++it) bill.setHeader(it.key(), it.value());
        bill.setHeader("FBillCode", "");
        prompt.expect("单号不能为空!");
        QVERIFY(!bill.save());
        bill.setHeader("FBillCode", "X1");
        bill.setHeader("FBillDate", "");
        prompt.expect("开单日期不能为空!");
        QVERIFY(!bill.save());
        bill.setHeader("FBillDate", DM->GetServerDate());
        // The duplicate is reported only once code and date are filled, which pins the order:
        // code, date, uniqueness, lines. X2 is unique, and with no lines typed the empty-lines
        // message follows.
        prompt.expect("单号不能重复，请重新输入!");
        QVERIFY(!bill.save());
        bill.setHeader("FBillCode", "X2");
        prompt.expect("明细不能为空!");
        QVERIFY(!bill.save());
        QVERIFY(prompt.allAnswered());
    }
};

QTEST_GUILESS_MAIN(TestStockBills)
#include "tst_stockbills.moc"
