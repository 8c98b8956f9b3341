/*
 * Tests wholesale sale and return bills on a fresh account set. prepare seeds a unit, a stock, two
 * goods, three members (one of them disabled) and a purchase of 20 of each goods, so stock()
 * starts at 20 for g1. saveSale writes a sale of 3 g1 and 2 g2 and returns its ID. The slots check
 * the order of the save checks, how new lines are priced, card-number entry, and taking sale lines
 * into returns. After each save or delete, the test reads back the stock, the returned quantities
 * the database keeps, and Effects::differences.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "database/Effects.h"
#include "sales/ClientCard.h"
#include "sales/SalesKinds.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// Wholesale sales and returns: save checks, line filling, card numbers, stock and the
// returned quantities the database keeps, take-over and its refusals.
class TestSalesBill : public QObject {
    Q_OBJECT

    static double stock()
    {
        // Sums every stock row for g1 in s1, and coalesce turns no rows into 0.
        return DM->QueryValue("SELECT coalesce(sum(FAmount),0) FROM C_StockMain WHERE FGoodsID='g1' AND FStockID='s1'").toDouble();
    }

    static void prepare()
    {
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        // g1 carries a price of 200, a discount of 90, a cost of 120 and a bar code, which
        // newLinesTakePriceDiscountAndCost reads back on new lines.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice,FDiscount,FCostPrice)"
                    " VALUES('g1','0001','6901','全合成机油','u1','s1',1,200,90,120)");
        // g2 has no discount or cost, so its line amount is just price × quantity.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice)"
                    " VALUES('g2','0002','雨刮片','u1','s1',1,50)");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FEnable) VALUES('c1','A100','张三',0)");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FEnable) VALUES('c2','A200','李四',0)");
        // c3 has FEnable 1, so cardNumberEntry expects its card A300 to be refused as disabled.
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FEnable) VALUES('c3','A300','王五',1)");
        // Stock to sell from: a purchase of 20 of each.
        DM->ExecSQL("INSERT INTO B_BuyMain(FBillID,FBillCode,FBillDate,FProviderID) VALUES('B0','B0','2026-01-01','p1')");
        // These purchase lines give 20 units of each goods in s1.
        DM->ExecSQL("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FStockID,FAmount,FPrice,FAllMoney) VALUES('B0',1,'g1','s1',20,120,2400)");
        DM->ExecSQL("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FStockID,FAmount,FPrice,FAllMoney) VALUES('B0',2,'g2','s1',20,30,600)");
    }

    // A saved sale to `client`: 3 of g1 and 2 of g2.
    static QString saveSale(ScriptedPrompt& prompt, const QString& client = "c1")
    {
        BillSession bill(SalesKinds::sell());
        bill.load();
        bill.add();
        bill.setHeader("FClientID", client);
        // enterCode fills the line from the goods code, and the quantity is set afterwards.
        bill.enterCode(0, "商品编号", "0001");
        bill.lines().setValue(0, "FAmount", 3);
        bill.enterCode(1, "商品编号", "0002");
        bill.lines().setValue(1, "FAmount", 2);
        prompt.expect("信息保存成功!");
        // A failed save returns an empty string, which callers check with isEmpty.
        return bill.save() ? bill.billID() : QString();
    }

    static void keptValuesAgree()
    {
        const QStringList diff = Effects::differences(DM->AdoConn());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

private slots:
    void saveChecksInOrder()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // The first sale's ID is later typed as the new bill's code, and the test expects it to
        // clash with an existing bill.
        const QString other = saveSale(prompt);
        QVERIFY(!other.isEmpty());
        BillSession bill(SalesKinds::sell());
        bill.load();
        bill.add();
        // Each step fixes what the previous check refused and breaks the next thing. The steps
        // must run in this order, because save reports only the first failing check. Line-level
        // checks leave the focus empty.
        struct Step { std::function<void()> change; QString message; QString focus; };
        const QList<Step> steps = {
            {[] {}, "车主姓名不能为空!", "FClientID"},
            {[&] { bill.setHeader("FClientID", "c1"); bill.setHeader("FBillCode", " "); }, "单号不能为空!", "FBillCode"},
            {[&] { bill.setHeader("FBillCode", other); bill.setHeader("FBillDate", QString()); }, "开单日期不能为空!", "FBillDate"},
            {[&] { bill.setHeader("FBillDate", DM->GetServerDate()); }, "单号不能重复，请重新输入!", "FBillCode"},
            {[&] { bill.setHeader("FBillCode", "XS-NEW"); }, "明细不能为空!", ""},
            {[&] { bill.enterCode(0, "商品编号", "0001"); bill.lines().setValue(0, "FStockID", ""); }, "存放仓库不能为空!", ""},
            {[&] { bill.lines().setValue(0, "FStockID", "s1"); bill.lines().setValue(0, "FAmount", 0); }, "数量不能为空或零!", ""},
        };
        for (const Step& s : steps) {
            s.change();
            prompt.expect(s.message);
            QVERIFY2(!bill.save(), qPrintable(s.message));
            QCOMPARE(bill.focusField(), s.focus);
            // A refused save keeps the bill in edit state, so the next step can change it.
            QVERIFY(bill.isEditing());
        }
        // Selling more than the stock holds asks; No abandons the save.
        bill.lines().setValue(0, "FAmount", 50);
        // 50 is more than the 17 left after saveSale, so save asks about negative stock, and
        // answering No abandons it.
        prompt.expect("操作中断，导致负库存，是否查看明细？", Prompt::No);
        QVERIFY(!bill.save());
        bill.lines().setValue(0, "FAmount", 1);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // 20 bought, less 3 from saveSale and 1 here, leaves 16.
        QCOMPARE(stock(), 20.0 - 3 - 1);
        keptValuesAgree();
    }

    void newLinesTakePriceDiscountAndCost()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(SalesKinds::sell());
        bill.load();
        bill.add();
        // Default discount 88 for every new line; empty: the goods' own; none: price × quantity.
        bill.defaultDiscount = 88.0;
        QVERIFY(bill.enterCode(0, "商品编号", "0001"));
        QCOMPARE(bill.lines().value(0, "FDiscount").toDouble(), 88.0);
        QCOMPARE(bill.lines().value(0, "FPrice").toDouble(), 200.0);
        QCOMPARE(bill.lines().value(0, "FCostPrice").toDouble(), 120.0);
        // 200 × 88% × 1 = 176.
        QCOMPARE(bill.lines().value(0, "FAllMoney").toDouble(), 176.0);
        // An invalid QVariant clears the default, so the goods' own 90 applies.
        bill.defaultDiscount = QVariant();
        QVERIFY(bill.enterCode(1, "商品编号", "0001"));
        QCOMPARE(bill.lines().value(1, "FDiscount").toDouble(), 90.0);
        QVERIFY(bill.enterCode(2, "商品编号", "0002"));
        bill.lines().setValue(2, "FAmount", 3);
        // g2 has no discount: 50 × 3 = 150.
        QCOMPARE(bill.lines().value(2, "FAllMoney").toDouble(), 150.0);
        // The return always takes the goods' discount.
        BillSession ret(SalesKinds::sellReturn());
        ret.load();
        ret.add();
        // The return ignores the default and keeps the goods' 90.
        ret.defaultDiscount = 88.0;
        QVERIFY(ret.enterCode(0, "商品编号", "0001"));
        QCOMPARE(ret.lines().value(0, "FDiscount").toDouble(), 90.0);
    }

    void cardNumberEntry()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(SalesKinds::sell());
        bill.load();
        // Before add the bill is not being edited, so entering a card does nothing and shows no
        // prompt.
        QVERIFY(!ClientCard::enter(bill, "A100")); // outside edit state: nothing
        bill.add();
        // Surrounding spaces are trimmed before the lookup.
        QVERIFY(ClientCard::enter(bill, "  A100 "));
        QCOMPARE(bill.header("FClientID").toString(), QString("c1"));
        prompt.expect("会员不存在，请重新查询！");
        QVERIFY(!ClientCard::enter(bill, "NOPE"));
        QCOMPARE(prompt.shown.last().caption, QString("系统提示"));
        prompt.expect("该会员卡已禁用！");
        // The disabled member c3 is refused with its own message.
        QVERIFY(!ClientCard::enter(bill, "A300"));
        // A blank card is refused with no prompt and leaves the member unchanged.
        QVERIFY(!ClientCard::enter(bill, "   ")); // empty: quiet
        QCOMPARE(bill.header("FClientID").toString(), QString("c1"));
        prompt.expect("已引用销售单，不能更改会员！");
        // When a refusal text is passed, the card change is refused with that text and c1 stays.
        QVERIFY(!ClientCard::enter(bill, "A200", "已引用销售单，不能更改会员！"));
        QCOMPARE(bill.header("FClientID").toString(), QString("c1"));
    }

    void returnTakesOverAndFreezesTheSale()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString sale = saveSale(prompt);
        // 20 − 3 = 17 after the sale.
        QCOMPARE(stock(), 17.0);
        const BillKind kind = SalesKinds::sellReturn();
        // k refers into kind, so kind is kept in a named local that outlives every use of k.
        const TakeOverKind& k = kind.lines().takeOver;

        BillSession ret(SalesKinds::sellReturn());
        ret.load();
        ret.add();
        ret.setHeader("FClientID", "c1");
        // The sale's returnable lines: one for each of its two goods.
        const QList<QSqlRecord> lines = TakeOver::lines(k, sale);
        QCOMPARE(lines.size(), 2);
        // Taking a line copies the sold quantity 3, the cost 120 and the sale's code into the
        // return line.
        QVERIFY(TakeOver::take(ret, 0, lines.first()));
        QCOMPARE(ret.lines().value(0, "FAmount").toDouble(), 3.0);
        QCOMPARE(ret.lines().value(0, "FCostPrice").toDouble(), 120.0);
        QCOMPARE(ret.lines().value(0, "FSellBillCode").toString(), sale);
        QVERIFY(SalesKinds::hasTakenLines(ret));
        prompt.expect("该商品已选择，不允许重复选择！");
        // The same sale line cannot be taken twice into one return.
        QVERIFY(!TakeOver::take(ret, 0, lines.first()));
        // F7 and code entry keep the taken line's goods.
        prompt.expect("该商品引用销售单，无法修改！!");
        // A taken line's goods cannot be changed, either by picking or by entering a code.
        QVERIFY(!ret.mayPickGoods(0));
        prompt.expect("该商品引用销售单，无法修改！!");
        QVERIFY(!ret.enterCode(0, "商品编号", "0002"));
        ret.lines().setValue(0, "FAmount", 1);
        prompt.expect("信息保存成功!");
        QVERIFY(ret.save());
        // Returning 1 of the 3 puts stock back from 17 to 18, and the sale line records 1
        // returned.
        QCOMPARE(stock(), 18.0);
        QCOMPARE(DM->QueryValue("SELECT FReturnAmount FROM S_SellList WHERE FBillID=? AND FListID=1", {sale}).toDouble(), 1.0);

        // The sale is frozen by its return.
        BillSession bill(SalesKinds::sell());
        bill.load(sale);
        prompt.expect("该销售单已有退货,不能修改/删除!");
        QVERIFY(!bill.edit());
        prompt.expect("该销售单已有退货,不能修改/删除!");
        // A sale with a return cannot be edited or removed.
        QVERIFY(!bill.remove());
        keptValuesAgree();

        // Deleting the return gives the quantity back to the sale and takes the stock again.
        prompt.expect("是否删除当前单据?", Prompt::Yes);
        QVERIFY(ret.remove());
        QCOMPARE(stock(), 17.0);
        QCOMPARE(DM->QueryValue("SELECT FReturnAmount FROM S_SellList WHERE FBillID=? AND FListID=1", {sale}).toDouble(), 0.0);
        keptValuesAgree();
    }

    void overReturnAndForeignMemberAreRefused()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString sale = saveSale(prompt);
        const BillKind kind = SalesKinds::sellReturn();
        const TakeOverKind& k = kind.lines().takeOver;
        // Two returns take the same 3 over; the second to save finds only what is left.
        BillSession first(SalesKinds::sellReturn()), second(SalesKinds::sellReturn());
        for (BillSession* b : {&first, &second}) {
            b->load();
            b->add();
            b->setHeader("FClientID", "c1");
            QVERIFY(TakeOver::take(*b, 0, TakeOver::lines(k, sale).first()));
            b->lines().setValue(0, "FAmount", 2);
        }
        prompt.expect("信息保存成功!");
        QVERIFY(first.save());
        prompt.expect("退货数量不能大于可退数量!");
        // The first save leaves 1 returnable, so 2 is refused. The bill stays in edit and no
        // second return row is written.
        QVERIFY(!second.save());
        QVERIFY(second.isEditing());
        // QueryValue's result is compared as text.
        QCOMPARE(DM->QueryValue("SELECT count(*) FROM S_ReturnMain"), QString("1"));
        second.lines().setValue(0, "FAmount", 1);
        prompt.expect("信息保存成功!");
        // Saving 1 brings the returned total to 3, so the line is fully returned.
        QVERIFY(second.save());
        // The expectation is set before third exists; it is the take below that shows it.
        prompt.expect("该商品已经退货完毕！");
        BillSession third(SalesKinds::sellReturn());
        third.load();
        third.add();
        QVERIFY(!TakeOver::take(third, 0, TakeOver::lines(k, sale).first()));

        // A line of another member's sale is refused at save.
        third.setHeader("FClientID", "c1");
        // Line at(1) is the g2 line, which still has quantity left. Switching the member to c2
        // afterwards makes the return name another member's sale.
        QVERIFY(TakeOver::take(third, 0, TakeOver::lines(k, sale).at(1)));
        third.setHeader("FClientID", "c2");
        prompt.expect("退货明细中有其他会员的销售单，不能保存！");
        QVERIFY(!third.save());
        // The refusal puts the focus on the member field.
        QCOMPARE(third.focusField(), QString("FClientID"));
        keptValuesAgree();
    }
};

QTEST_MAIN(TestSalesBill)
#include "tst_salesbill.moc"
