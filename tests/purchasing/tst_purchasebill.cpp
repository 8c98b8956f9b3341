/*
 * The purchase bill and the purchase return are driven through BillSession with PurchaseKinds.
 * Each test builds a fresh account set, seeds a unit, a stock location, a stocked good g1 and a
 * service svc, and usually stores a purchase first through savePurchase(). ScriptedPrompt answers
 * dialogs from a queue, so each expect() is placed before the call that raises it. Returns take
 * over purchase lines through TakeOver, which links the return line to the purchase line and keeps
 * FReturnAmount on it. Tests read stock, cost price and kept amounts back with SQL, and
 * AccountSet::check returns an empty list when the account set is consistent.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "purchasing/PurchaseKinds.h"
#include "core/TakeOver.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// The bill life cycle on the purchase bill: add, the save checks in their order, code
// entry, line money, the price-rise question, the reference checks, delete.
class TestPurchaseBill : public QObject {
    Q_OBJECT

    void prepare()
    {
        // g1 (FProperty 1, stock s1, buy price 100) can be entered by code. svc (FProperty 0, no
        // stock) is refused by code entry, and only one test writes it into a line directly.
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice)"
                    " VALUES('g1','0001','6901','全合成机油','u1','s1',1,100)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice)"
                    " VALUES('svc','0002','洗车','u1',0,30)");
    }

    // A saved purchase of one line: quantity 2 at `price`.
    QString savePurchase(ScriptedPrompt& prompt, double price)
    {
        BillSession bill(PurchaseKinds::buy());
        bill.load();
        bill.add();
        bill.setHeader("FProviderID", "p1");
        bill.enterCode(0, "商品编号", "0001");
        bill.lines().setValue(0, "FAmount", 2);
        bill.lines().setValue(0, "FPrice", price);
        prompt.expect("信息保存成功!");
        if (!bill.save()) return {};
        return bill.billID();
    }

private slots:
    void addStartsABill()
    {
        TestAccountSet set;
        BillSession bill(PurchaseKinds::buy());
        bill.load();
        // A fresh account set holds no purchases, so the session is empty after load().
        QCOMPARE(bill.billCount(), 0);
        QVERIFY(bill.add());
        QVERIFY(!bill.billID().isEmpty());
        // The code starts equal to the generated id and the date is the server date. The one line
        // is numbered 1 and already carries the bill id.
        QCOMPARE(bill.header("FBillCode").toString(), bill.billID());
        QCOMPARE(bill.header("FBillDate").toString(), DM->GetServerDate());
        QCOMPARE(bill.header("FPayMoney").toDouble(), 0.0);
        QCOMPARE(bill.lines().lineCount(), 1);
        QCOMPARE(bill.lines().value(0, "FListID").toInt(), 1);
        QCOMPARE(bill.lines().value(0, "FBillID").toString(), bill.billID());
    }

    void saveChecksInOrder()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // other is a stored bill code, kept to trigger the duplicate-code step.
        const QString other = savePurchase(prompt, 100);
        BillSession bill(PurchaseKinds::buy());
        bill.load();
        bill.add();
        struct Step { std::function<void()> change; QString message; QString focus; };
        // The steps build on one another in the order of save()'s checks. A code of spaces counts
        // as blank, the date comes before the duplicate code, and the header comes before the
        // lines. Then come each line's stock and quantity. The bar code entry takes s1 from g1,
        // which the step then blanks. Line checks leave focusField empty.
        const QList<Step> steps = {
            {[] {}, "供货商不能为空!", "FProviderID"},
            {[&] { bill.setHeader("FProviderID", "p1"); bill.setHeader("FBillCode", "  "); }, "单号不能为空!", "FBillCode"},
            {[&] { bill.setHeader("FBillCode", other); bill.setHeader("FBillDate", QString()); }, "收货日期不能为空!", "FBillDate"},
            {[&] { bill.setHeader("FBillDate", DM->GetServerDate()); }, "单号不能重复，请重新输入!", "FBillCode"},
            {[&] { bill.setHeader("FBillCode", "CG-NEW"); }, "明细不能为空!", ""},
            {[&] { bill.enterCode(0, "条形码", "6901"); bill.lines().setValue(0, "FStockID", ""); }, "存放仓库不能为空!", ""},
            {[&] { bill.lines().setValue(0, "FStockID", "s1"); bill.lines().setValue(0, "FAmount", 0); }, "数量不能为空或零!", ""},
        };
        // Every refusal must leave the bill in editing so the user can correct it and save again.
        for (const Step& s : steps) {
            s.change();
            prompt.expect(s.message);
            QVERIFY2(!bill.save(), qPrintable(s.message));
            QCOMPARE(bill.focusField(), s.focus);
            QVERIFY(bill.isEditing());
        }
        bill.lines().setValue(0, "FAmount", 5);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // allAnswered() confirms that no queued prompt was left unused, so no check in the list
        // was skipped.
        QVERIFY(prompt.allAnswered());
    }

    void codeEntryFillsTheLine()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(PurchaseKinds::buy());
        bill.load();
        bill.add();
        // defaultDiscount is the percentage written into each line entered by code from here on.
        bill.defaultDiscount = 90;
        // No prompt is queued for the empty code, and enterCode simply returns false.
        QVERIFY(!bill.enterCode(0, "商品编号", ""));
        prompt.expect("查找不到相应的商品编号,请到商品资料添加！");
        QVERIFY(!bill.enterCode(0, "商品编号", "0002")); // services are not offered
        QVERIFY(bill.enterCode(0, "商品编号", "0001"));
        BillLineSet& lines = bill.lines();
        QCOMPARE(lines.value(0, "FGoodsID").toString(), QString("g1"));
        QCOMPARE(lines.value(0, "FBarCode").toString(), QString("6901"));
        QCOMPARE(lines.value(0, "FStockID").toString(), QString("s1"));
        // The line starts at amount 1 and buy price 100, so the money is 1 × 100 × 90% = 90.
        // Amount 3 gives 270, and a discount of 0 gives 300, so zero counts as no discount rather
        // than 0%.
        QCOMPARE(lines.value(0, "FAmount").toDouble(), 1.0);
        QCOMPARE(lines.value(0, "FPrice").toDouble(), 100.0);
        QCOMPARE(lines.value(0, "FDiscount").toDouble(), 90.0);
        QCOMPARE(lines.value(0, "FAllMoney").toDouble(), 90.0);
        QCOMPARE(lines.value(0, "FGoodsName").toString(), QString("全合成机油"));
        QCOMPARE(lines.lineCount(), 2); // a new blank line under it
        QCOMPARE(lines.value(1, "FListID").toInt(), 2);
        lines.setValue(0, "FAmount", 3);
        QCOMPARE(lines.value(0, "FAllMoney").toDouble(), 270.0);
        lines.setValue(0, "FDiscount", 0);
        QCOMPARE(lines.value(0, "FAllMoney").toDouble(), 300.0);
    }

    void savedBillStaysCurrent()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString first = savePurchase(prompt, 100);
        QVERIFY(!first.isEmpty());
        BillSession bill(PurchaseKinds::buy());
        bill.load(first);
        QCOMPARE(bill.billID(), first);
        // The total is 2 × 100 = 200. Only the filled line is stored, and the editing blank line
        // is not.
        QCOMPARE(bill.header("FAllMoney").toDouble(), 200.0);
        QCOMPARE(bill.lines().lineCount(), 1); // the blank line is not stored
        // QueryValue is compared with a QString here, so the count is read as text.
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_BuyList WHERE FBillID=?", {first}), QString("1"));
    }

    void priceRiseQuestion()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        QVERIFY(!savePurchase(prompt, 100).isEmpty()); // first purchase: never asked
        // The price-rise check compares with the earlier purchase of the same goods, even though
        // this bill comes from p2 and the first from p1.
        QTest::qWait(1100); // a later make time
        BillSession bill(PurchaseKinds::buy());
        bill.load();
        bill.add();
        bill.setHeader("FProviderID", "p2");
        bill.enterCode(0, "商品编号", "0001");
        bill.lines().setValue(0, "FPrice", 120);
        // The question lists each dearer good with its last and new price at two decimals,
        // separated by \r.
        const QString question = "以下商品进货价比上次高：\r\r全合成机油 上次进货价：100.00 元   本次进货价：120.00 元\r\r是否保存？";
        // Answering No aborts the save but keeps the bill in editing with both lines. The Yes
        // answer and the success message are then queued in that order for the second save.
        prompt.expect(question, Prompt::No);
        QVERIFY(!bill.save());
        QVERIFY(bill.isEditing());
        QCOMPARE(bill.lines().lineCount(), 2); // nothing removed
        prompt.expect(question, Prompt::Yes).expect("信息保存成功!");
        QVERIFY(bill.save());
    }

    void referencesFreezeABill()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString id = savePurchase(prompt, 100);
        BillSession bill(PurchaseKinds::buy());
        bill.load(id);
        // A return line pointing at this purchase is enough to refuse edit.
        DM->ExecSQL("INSERT INTO B_ReturnList(FBillID,FListID,FGoodsID,FBuyBillID,FBuyListID) VALUES('R1',1,'g1',?,1)", {id});
        prompt.expect("该采购单已有退货,不能修改/删除!");
        QVERIFY(!bill.edit());
        DM->ExecSQL("INSERT INTO B_AccountPayList(FBillID,FListID,FBuyBillID) VALUES('P1',1,?)", {id});
        // Both a return and a payment now reference the bill, and the payment message is shown.
        // The bill stays out of editing.
        prompt.expect("该采购单已付款,不能修改/删除!"); // the payment is checked first
        QVERIFY(!bill.remove());
        QVERIFY(!bill.isEditing());
    }

    void editDeleteLineAndDeleteBill()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString id = savePurchase(prompt, 100);
        BillSession bill(PurchaseKinds::buy());
        bill.load(id);
        QVERIFY(bill.edit());
        // The editor shows the stored line plus a new blank line.
        QCOMPARE(bill.lines().lineCount(), 2);
        // The trailing blank line cannot be deleted, and no confirmation is asked for it.
        QVERIFY(!bill.deleteLine(1)); // the blank line stays
        bill.enterCode(1, "商品编号", "0001");
        prompt.expect("是否删除明细记录?", Prompt::Yes);
        QVERIFY(bill.deleteLine(0));
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(DM->QueryValue("SELECT FListID FROM B_BuyList WHERE FBillID=?", {id}), QString("2"));

        // Answering No keeps the bill. Yes removes the header and lines and leaves the session
        // with no bills.
        prompt.expect("是否删除当前单据?", Prompt::No);
        QVERIFY(!bill.remove());
        prompt.expect("是否删除当前单据?", Prompt::Yes);
        QVERIFY(bill.remove());
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_BuyMain"), QString("0"));
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_BuyList"), QString("0"));
        QCOMPARE(bill.billCount(), 0);
    }

    void returnTakesOverWhatIsLeft()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString id = savePurchase(prompt, 100); // 2 bought
        // Raising the bought amount to 10 and storing an earlier return R0 of 4 against list 1
        // leaves 6 returnable.
        DM->ExecSQL("UPDATE B_BuyList SET FAmount=10 WHERE FBillID=?", {id});
        DM->ExecSQL("INSERT INTO B_ReturnMain(FBillID,FBillCode,FBillDate) VALUES('R0','R0','2026-01-01')");
        DM->ExecSQL("INSERT INTO B_ReturnList(FBillID,FListID,FGoodsID,FStockID,FAmount,FBuyBillID,FBuyListID) VALUES('R0',1,'g1','s1',4,?,1)", {id});
        BillSession ret(PurchaseKinds::buyReturn());
        ret.load();
        ret.add();
        ret.setHeader("FProviderID", "p1");
        const QList<QSqlRecord> lines = TakeOver::lines(PurchaseKinds::buyReturn().lines().takeOver, id);
        // take() fills the line with the 6 left at price 100, so money 600, and the purchase code,
        // then adds a blank line.
        QVERIFY(TakeOver::take(ret, 0, lines.first()));
        QCOMPARE(ret.lines().value(0, "FAmount").toDouble(), 6.0);
        QCOMPARE(ret.lines().value(0, "FAllMoney").toDouble(), 600.0);
        QCOMPARE(ret.lines().value(0, "FBuyBillCode").toString(), id);
        QCOMPARE(ret.lines().lineCount(), 2);
        // Taking the same purchase line twice prompts. takeBill over the whole purchase skips the
        // line without a prompt and reports 0 added.
        prompt.expect("该商品已选择，不允许重复选择！");
        QVERIFY(!TakeOver::take(ret, 0, lines.first()));
        QCOMPARE(TakeOver::takeBill(ret, 0, id), 0); // silently skipped
        // F7 and another code are refused on a line taken over; the line keeps its goods.
        prompt.expect("引用单据记录,不能修改!");
        QVERIFY(!ret.mayPickGoods(0));
        prompt.expect("引用单据记录,不能修改!");
        QVERIFY(!ret.enterCode(0, "条形码", "6901"));
        QCOMPARE(ret.lines().value(0, "FAmount").toDouble(), 6.0);
        QVERIFY(ret.mayPickGoods(1));
        prompt.expect("信息保存成功!");
        QVERIFY(ret.save());

        // After the save, FReturnAmount is 4 + 6 = 10, the whole amount bought.
        QCOMPARE(DM->QueryValue("SELECT FReturnAmount FROM B_BuyList WHERE FBillID=?", {id}).toDouble(), 10.0);
        BillSession second(PurchaseKinds::buyReturn());
        second.load();
        second.add();
        prompt.expect("该商品已经退货完毕！");
        // A second return finds nothing left on that purchase line.
        QVERIFY(!TakeOver::take(second, 0, TakeOver::lines(PurchaseKinds::buyReturn().lines().takeOver, id).first()));
        // The return is frozen only by a payment.
        prompt.expect("该退货单已付款,不能修改/删除!");
        // The prompt is queued before the payment row exists. The row references the return's id
        // in FBuyBillID.
        DM->ExecSQL("INSERT INTO B_AccountPayList(FBillID,FListID,FBuyBillID) VALUES('P1',1,?)", {ret.billID()});
        QVERIFY(!ret.edit());
    }

    void stockCostAndReturnsAreKept()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        auto stock = [] { return DM->QueryValue("SELECT FAmount FROM C_StockMain WHERE FGoodsID='g1' AND FStockID='s1'").toDouble(); };
        auto costPrice = [] { return DM->QueryValue("SELECT FCostPrice FROM Bs_GoodsInfo WHERE FGoodsID='g1'").toDouble(); };
        // Stock becomes 2 and the cost price 100.
        const QString first = savePurchase(prompt, 100); // 2 at 100
        QCOMPARE(stock(), 2.0);
        QCOMPARE(costPrice(), 100.0);
        QTest::qWait(1100);
        savePurchase(prompt, 90); // 2 at 90: cheaper, so no question
        QCOMPARE(stock(), 4.0);
        // The cost is (2 × 100 + 2 × 90) / 4 = 95, the stock value over the quantity held.
        QCOMPARE(costPrice(), 95.0);

        // A return: all 2 of the first purchase, and 1.5 typed in freely.
        BillSession ret(PurchaseKinds::buyReturn());
        ret.load();
        ret.add();
        ret.setHeader("FProviderID", "p1");
        // The first purchase's 2 (money 200) is taken over, and 1.5 more of g1 is entered freely
        // at price 100 (money 150).
        QVERIFY(TakeOver::take(ret, 0, TakeOver::lines(PurchaseKinds::buyReturn().lines().takeOver, first).first()));
        QVERIFY(ret.enterCode(1, "商品编号", "0001"));
        ret.lines().setValue(1, "FAmount", 1.5);
        prompt.expect("信息保存成功!");
        QVERIFY(ret.save());
        // Stock is 4 − 2 − 1.5 = 0.5. The cost is (380 − 200 − 150) / 0.5 = 60: the value before
        // the return, less the returned money, over what is left.
        QCOMPARE(stock(), 0.5);
        QCOMPARE(DM->QueryValue("SELECT FReturnAmount FROM B_BuyList WHERE FBillID=?", {first}).toDouble(), 2.0);
        QCOMPARE(costPrice(), (380.0 - 200.0 - 150.0) / 0.5);

        // Deleting the second purchase would take its 2 out of the 0.5 left.
        BillSession bill(PurchaseKinds::buy());
        bill.load();
        // moveTo(1) selects the second stored purchase, whose 2 units exceed the 0.5 in stock.
        bill.moveTo(1);
        prompt.expect("操作中断，导致负库存，是否查看明细？", Prompt::No);
        // Answering No to the negative-stock prompt aborts the delete, and stock and the account
        // set stay as they were.
        QVERIFY(!bill.remove());
        QCOMPARE(stock(), 0.5);
        QVERIFY(AccountSet::check(DM->AdoConn()).isEmpty());

        // Editing the return moves stock back by the difference; deleting it undoes it all.
        QVERIFY(ret.edit());
        // Cutting the free line from 1.5 to 1 puts 0.5 back, so stock is 1. The cost is (380 − 200
        // − 100) / 1 = 80.
        ret.lines().setValue(1, "FAmount", 1);
        prompt.expect("信息保存成功!");
        QVERIFY(ret.save());
        QCOMPARE(stock(), 1.0);
        QCOMPARE(costPrice(), (380.0 - 300.0) / 1);
        prompt.expect("是否删除当前单据?", Prompt::Yes);
        // Removing the return restores stock to 4, clears FReturnAmount and brings the cost back
        // to 95.
        QVERIFY(ret.remove());
        QCOMPARE(stock(), 4.0);
        QCOMPARE(DM->QueryValue("SELECT FReturnAmount FROM B_BuyList WHERE FBillID=?", {first}).toDouble(), 0.0);
        QCOMPARE(costPrice(), 95.0);
        QVERIFY(AccountSet::check(DM->AdoConn()).isEmpty());
    }

    void keptValuesSurviveAnEditOfTheLines()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString id = savePurchase(prompt, 100); // 2 bought
        BillSession bill(PurchaseKinds::buy());
        bill.load(id);
        // edit() is allowed because no return exists yet. The return saved below sets
        // FReturnAmount to 1 while this session still holds the lines it loaded.
        QVERIFY(bill.edit()); // no return yet
        // Meanwhile another workstation returns one of them.
        BillSession ret(PurchaseKinds::buyReturn());
        ret.load();
        ret.add();
        ret.setHeader("FProviderID", "p1");
        QVERIFY(TakeOver::take(ret, 0, TakeOver::lines(PurchaseKinds::buyReturn().lines().takeOver, id).first()));
        ret.lines().setValue(0, "FAmount", 1);
        prompt.expect("信息保存成功!");
        QVERIFY(ret.save());
        bill.lines().setValue(0, "FRemark", "已验货");
        prompt.expect("信息保存成功!");
        // Saving the edited purchase keeps FReturnAmount at 1 instead of the 0 it loaded, while
        // the remark change is stored.
        QVERIFY(bill.save());
        QCOMPARE(DM->QueryValue("SELECT FReturnAmount FROM B_BuyList WHERE FBillID=?", {id}).toDouble(), 1.0);
        QCOMPARE(DM->QueryValue("SELECT FRemark FROM B_BuyList WHERE FBillID=?", {id}), QString("已验货"));
        QVERIFY(AccountSet::check(DM->AdoConn()).isEmpty());
    }

    void numberTakenMeanwhileIsRefusedAtCommit()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillKind kind = PurchaseKinds::buy();
        // Another workstation stores the same number after the checks, before the commit.
        auto other = set.connect();
        // confirmSave runs inside save() after the checks. Storing the same code through the other
        // connection makes the duplicate appear only at commit time.
        kind.confirmSave = [&other](BillSession& bill) {
            other->exec("INSERT INTO B_BuyMain(FBillID,FBillCode,FBillDate) VALUES('OTHER',?,?)",
                        {bill.header("FBillCode"), bill.header("FBillDate")});
            return true;
        };
        BillSession bill(kind);
        bill.load();
        bill.add();
        bill.setHeader("FProviderID", "p1");
        bill.enterCode(0, "商品编号", "0001");
        prompt.expect("单号不能重复，请重新输入!");
        // The commit refuses with the duplicate message, focuses the code, keeps the bill in
        // editing with its lines, and stores none of its list rows.
        QVERIFY(!bill.save());
        QCOMPARE(bill.focusField(), QString("FBillCode"));
        QVERIFY(bill.isEditing());
        QCOMPARE(bill.lines().lineCount(), 2); // the line and the blank line are still there
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_BuyList"), QString("0"));
    }

    void cancelDropsEverything()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString id = savePurchase(prompt, 100);
        BillSession bill(PurchaseKinds::buy());
        bill.load(id);
        // add() on a loaded bill followed by cancel() returns to the loaded bill: the same id, its
        // one stored line and no new header row.
        bill.add();
        bill.enterCode(0, "商品编号", "0001");
        bill.cancel();
        QVERIFY(!bill.isEditing());
        QCOMPARE(bill.billID(), id);
        QCOMPARE(bill.lines().lineCount(), 1);
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_BuyMain"), QString("1"));
    }

    // A return never takes back more than the purchase line has left, checked against what
    // the database holds inside the save.
    void returnNeverExceedsWhatIsLeft()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString id = savePurchase(prompt, 100); // 2 of g1
        DM->AllowNegativeStock = true; // only the return's own limit speaks here
        BillSession ret(PurchaseKinds::buyReturn());
        ret.load();
        ret.add();
        ret.setHeader("FProviderID", "p1");
        QVERIFY(TakeOver::take(ret, 0, TakeOver::lines(ret.lineKind().takeOver, id).first()));
        QCOMPARE(ret.lines().value(0, "FAmount").toDouble(), 2.0);
        // 7 exceeds the 2 left on the purchase line. The save refuses, stores no return header,
        // leaves FReturnAmount at 0 and stays in editing.
        ret.lines().setValue(0, "FAmount", 7);
        prompt.expect("退货数量不能大于可退数量!");
        QVERIFY(!ret.save());
        QVERIFY(ret.isEditing());
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_ReturnMain"), QString("0"));
        QCOMPARE(DM->QueryValue("SELECT FReturnAmount FROM B_BuyList WHERE FBillID=?", {id}).toDouble(), 0.0);
        // Exactly the 2 left passes and is kept on the purchase line.
        ret.lines().setValue(0, "FAmount", 2);
        prompt.expect("信息保存成功!");
        QVERIFY(ret.save());
        QCOMPARE(DM->QueryValue("SELECT FReturnAmount FROM B_BuyList WHERE FBillID=?", {id}).toDouble(), 2.0);
        QVERIFY(prompt.allAnswered());
    }

    // An edited purchase whose stock lines are all gone is still checked: the goods it
    // brought in may have left meanwhile.
    void editWithoutStockLinesStillChecksStock()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString id = savePurchase(prompt, 100); // 2 of g1 into stock
        BillSession out(PurchaseKinds::buyReturn());
        out.load();
        out.add();
        out.setHeader("FProviderID", "p1");
        // This return is entered by code rather than taken over, and its save takes g1's stock
        // back to 0.
        QVERIFY(out.enterCode(0, "商品编号", "0001"));
        out.lines().setValue(0, "FAmount", 2);
        prompt.expect("信息保存成功!");
        QVERIFY(out.save()); // stock back to 0

        BillSession bill(PurchaseKinds::buy());
        bill.load(id);
        QVERIFY(bill.edit());
        prompt.expect("是否删除明细记录?", Prompt::Yes);
        QVERIFY(bill.deleteLine(0));
        bill.lines().setValues(0, {{"FGoodsID", "svc"}, {"FGoodsCode", "0002"}, {"FStockID", "s1"}, {"FAmount", 1}});
        bill.lines().ensureBlankLine();
        // Removing the purchase's 2 of g1 from a stock of 0 would go negative, so the save is
        // still checked and refused.
        prompt.expect("操作中断，导致负库存，是否查看明细？", Prompt::No);
        QVERIFY(!bill.save());
        QVERIFY(bill.isEditing());
        QVERIFY(prompt.allAnswered());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestPurchaseBill)
#include "tst_purchasebill.moc"
