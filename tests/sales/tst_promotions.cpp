/*
 * Tests the promotion bills of the sales module: the two-decimal text rule, the link between
 * original price, discount and promotion price on a line, goods entry by code, and the save checks
 * of the promotion, discount-band and cash-voucher bills. It also covers the lookup of the
 * promotion that applies to a goods item on a given day, the promotion window's header and grid,
 * and each bill's printed template. Most tests build a TestAccountSet and a ScriptedPrompt, then
 * drive a BillSession of one PromotionKinds kind through load, add, header and line changes, and
 * save. Each message a call should show is queued with expect just before that call.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/PromotionRules.h"
#include "frameworks/bill/LineGrid.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReportEngine.h"
#include "printing/ReportPrinting.h"
#include "sales/PromotionKinds.h"
#include "sales/TfrmSellCash.h"
#include "sales/TfrmSellDiscount.h"
#include "sales/TfrmSellSales.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <memory>

// Promotions, discount bands and cash vouchers: the two-way price arithmetic, code entry,
// each bill's save checks in order, the voucher's two line sets, the promotion price rule.
class TestPromotions : public QObject {
    Q_OBJECT

    static void prepare()
    {
        // Goods g1 (code 0001, price 200, discount 90) and g2 (code 0002, price 50, no discount)
        // are the goods the later tests enter by code; entering 0001 must give 200 * 90 / 100 =
        // 180.
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice,FDiscount)"
                    " VALUES('g1','0001','全合成机油','u1',1,200,90)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice)"
                    " VALUES('g2','0002','雨刮片','u1',1,50)");
    }

    // Keeps only the first ten characters of the server date, so the period fields hold a date
    // with no time part.
    static QString today() { return DM->GetServerDate().left(10); }

    // Fills the theme and a one-day period of today, so the theme and date checks pass when a test
    // only cares about lines.
    static void period(BillSession& bill, const QString& name)
    {
        bill.setHeader("FName", name);
        bill.setHeader("FFirstDate", today());
        bill.setHeader("FEndDate", today());
    }

    // The texts the window's own default template prints for its current bill.
    static QStringList printed(TfrmAllBillParent& w, Database& db, const QString& templateName)
    {
        // Resets the default templates for this window kind, so the shipped template is printed
        // rather than one saved by an earlier test.
        DefaultTemplates::reset(db, w.def().kind.windowKey);
        w.act_Print->trigger();
        auto* menu = w.findChild<QMenu*>("pm_printview");
        // Without the print menu the result is empty, and every expected-text check in the caller
        // then fails.
        if (!menu) return {};
        menu->hide();
        QStringList texts;
        // The preview hook records the texts of the first prepared page; if preparation fails it
        // records one text carrying the error marker, which the caller looks for.
        PrintHooks::preview() = [&](const ReportTemplate& tpl, const ReportData& data, const QString&, QWidget*) {
            QString error;
            const auto report = ReportEngine::prepare(tpl, data, &error);
            texts = report ? report->pages.first().texts() : QStringList{"#错误 " + error};
        };
        // Only the action whose text equals the template name runs the preview, so a misspelt name
        // leaves the list empty.
        for (QAction* a : menu->actions())
            if (a->text() == templateName) a->trigger();
        // The hook captures the local list by reference, so it must be restored before returning,
        // or a later print would write to a dead variable.
        PrintHooks::restoreDefaults();
        return texts;
    }

    static int count(const QString& sql, const QString& id)
    {
        // Runs a count query with the bill ID bound to its single placeholder.
        return DM->QueryValue(sql, {id}).toInt();
    }

private slots:
    void twoDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 102.0 << "102";
        QTest::newRow("one decimal") << 10.5 << "10.5";
        QTest::newRow("rounded down") << 10.989 << "10.99";
        // 24.69 * 50 / 100 is 12.345 on paper but may not be exactly that as a double; the rule
        // must still round it up to 12.35.
        QTest::newRow("binary half") << 24.69 * 50 / 100 << "12.35";
        QTest::newRow("exact half") << 0.125 << "0.13";
        // Halves round away from zero for negatives too, so -1.005 gives -1.01.
        QTest::newRow("negative half") << -1.005 << "-1.01";
        // Trailing zeros are dropped, so zero prints as a bare 0 and 102.0 prints as 102.
        QTest::newRow("zero") << 0.0 << "0";
    }
    void twoDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(PromotionRules::twoDecimals(value), text);
    }

    void priceAndDiscountFollowEachOther_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<double>("salesPrice");
        QTest::addColumn<QVariant>("typedSalesPrice");
        QTest::addColumn<double>("discountAfter");
        // 120 * 85 / 100 = 102; typing 90 gives back 90 / 120 * 100 = 75.
        QTest::newRow("120 at 85, then 90") << QVariant(120.0) << QVariant(85.0) << 102.0 << QVariant(90.0) << 75.0;
        // 33 * 33.3 / 100 = 10.989, shown as 10.99; typing 10.99 gives 10.99 / 33 * 100 =
        // 33.303..., kept as 33.3.
        QTest::newRow("33 at 33.3") << QVariant(33.0) << QVariant(33.3) << 10.99 << QVariant(10.99) << 33.3;
        // An empty discount leaves the promotion price equal to the original price; typing 29.25
        // on 58.5 derives 50.
        QTest::newRow("no discount keeps the price") << QVariant(58.5) << QVariant() << 58.5 << QVariant(29.25) << 50.0;
        // A zero price yields a zero promotion price, and any typed promotion price gives discount
        // 0 rather than a division by zero.
        QTest::newRow("zero price") << QVariant(0.0) << QVariant(80.0) << 0.0 << QVariant(50.0) << 0.0;
        // Clearing the promotion price sets the discount to 0.
        QTest::newRow("promotion price emptied") << QVariant(80.0) << QVariant(50.0) << 40.0 << QVariant() << 0.0;
    }
    void priceAndDiscountFollowEachOther()
    {
        QFETCH(QVariant, price);
        QFETCH(QVariant, discount);
        QFETCH(double, salesPrice);
        QFETCH(QVariant, typedSalesPrice);
        QFETCH(double, discountAfter);
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(PromotionKinds::sales());
        bill.load();
        bill.add();
        BillLineSet& lines = bill.lines();
        // The discount is set before the price, so the price change is the step that computes the
        // promotion price from it.
        lines.setValue(0, "FDiscount", discount);
        lines.setValue(0, "FPrice", price);
        QCOMPARE(lines.value(0, "FSalesPrice").toDouble(), salesPrice);
        lines.setValue(0, "FSalesPrice", typedSalesPrice);
        QCOMPARE(lines.value(0, "FDiscount").toDouble(), discountAfter);
        // The typed promotion price stays as typed (no second round through the discount).
        QCOMPARE(lines.value(0, "FSalesPrice").toDouble(), typedSalesPrice.toDouble());
    }

    void codeEntryFillsTheLineAndIgnoresUnknownCodes()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt; // an unknown code shows nothing: any prompt fails the test
        BillSession bill(PromotionKinds::sales());
        bill.load();
        bill.add();
        // An unknown code makes enterCode return false and leaves the line blank.
        QVERIFY(!bill.enterCode(0, "FGoodsCode", "9999"));
        QVERIFY(bill.lines().isBlank(0));
        QVERIFY(bill.enterCode(0, "FGoodsCode", "0001"));
        // A line filled by code gets the type text that this kind of bill uses by default.
        QCOMPARE(bill.lines().value(0, "FType").toString(), QString("全部"));
        QCOMPARE(bill.lines().value(0, "FPrice").toDouble(), 200.0);
        QCOMPARE(bill.lines().value(0, "FDiscount").toDouble(), 90.0);
        QCOMPARE(bill.lines().value(0, "FSalesPrice").toDouble(), 180.0);
        // Filling the only line appends a new blank line, so the count becomes two.
        QCOMPARE(bill.lines().lineCount(), 2);
        QVERIFY(prompt.shown.isEmpty());
    }

    void promotionSaveChecksInOrder()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // A first bill is saved so that its ID can serve as an already used code in the duplicate
        // check below.
        BillSession other(PromotionKinds::sales());
        other.load();
        other.add();
        period(other, "老促销");
        other.enterCode(0, "FGoodsCode", "0002");
        prompt.expect("信息保存成功!");
        QVERIFY(other.save());

        BillSession bill(PromotionKinds::sales());
        bill.load();
        bill.add();
        struct Step { std::function<void()> change; QString message; QString focus; };
        // The changes build on each other: each one clears the previous failure and exposes the
        // next check, so the list order is the order in which save checks. An empty focus means no
        // header field takes the cursor.
        const QList<Step> steps = {
            {[&] { bill.setHeader("FBillCode", QString()); }, "单号不能为空！", "FBillCode"},
            {[&] { bill.setHeader("FBillCode", other.billID()); bill.setHeader("FBillDate", QString()); }, "开单日期不能为空！", "FBillDate"},
            {[&] { bill.setHeader("FBillDate", today()); }, "单号不能重复，请重新输入！", "FBillCode"},
            {[&] { bill.setHeader("FBillCode", "CX-NEW"); }, "促销主题不能为空！", "FName"},
            {[&] { bill.setHeader("FName", "春季促销"); }, "开始日期不能为空！", "FFirstDate"},
            {[&] { bill.setHeader("FFirstDate", "2026-03-10"); }, "结束日期不能为空！", "FEndDate"},
            {[&] { bill.setHeader("FEndDate", "2026-03-09"); }, "开始日期不能大于结束日期！", "FEndDate"},
            {[&] { bill.setHeader("FEndDate", "2026-03-10"); }, "商品明细不能为空！", ""},
            {[&] { bill.enterCode(0, "FGoodsCode", "0001"); bill.setHeader("FIsAll", 1); },
             "已选择全部商品，商品明细不能有商品存在！", ""},
            {[&] { bill.lines().removeLine(0); }, "选择全部商品，折扣不能为空！", "FDiscount"},
            {[&] { bill.setHeader("FIsAll", 0); bill.enterCode(0, "FGoodsCode", "0002"); bill.lines().setValue(0, "FPrice", 0.0); },
             "原价不能小于等于零！", ""},
            {[&] { bill.lines().setValue(0, "FPrice", 50.0); bill.lines().setValue(0, "FSalesPrice", 0.0); },
             "促销价不能小于等于零！", ""},
        };
        for (const Step& s : steps) {
            s.change();
            prompt.expect(s.message);
            // Each failed save must keep the bill in edit mode, so the next change applies to the
            // same bill.
            QVERIFY2(!bill.save(), qPrintable(s.message));
            QCOMPARE(bill.focusField(), s.focus);
            QVERIFY(bill.isEditing());
        }
        // With price 50, typing 45 derives 45 / 50 * 100 = 90, which is the discount stored on the
        // saved line.
        bill.lines().setValue(0, "FSalesPrice", 45.0);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(count("select count(*) from S_SalesList where FBillID=?", bill.billID()), 1);
        QCOMPARE(DM->QueryValue("select FDiscount from S_SalesList where FBillID=?", {bill.billID()}).toDouble(), 90.0);

        // "全部商品" with its discount and no goods saves without lines.
        bill.add();
        period(bill, "全场九折");
        bill.setHeader("FIsAll", 1);
        bill.setHeader("FDiscount", 90.0);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // A bill covering all goods stores its discount in the header and writes no line rows.
        QCOMPARE(count("select count(*) from S_SalesList where FBillID=?", bill.billID()), 0);
    }

    void discountBands()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        BillSession bill(PromotionKinds::discount());
        bill.load();
        bill.add();
        period(bill, "满额优惠");
        BillLineSet& bands = bill.lines();
        // A new discount bill starts with exactly one empty band.
        QCOMPARE(bands.lineCount(), 1);
        // "增加" needs the last band filled.
        QVERIFY(!PromotionRules::addBand(bill));
        prompt.expect("明细不能为空！");
        QVERIFY(!bill.save());

        struct Case { double first, end, discount; QString message; };
        const QList<Case> cases = {
            {0, 200, 95, "起始金额不能小于等于零！"},
            {100, 0, 95, "结束金额不能小于等于零！"},
            {500, 200, 95, "结束金额不能小于起始金额！"},
            {100, 200, 0, "折扣不能小于等于零！"},
        };
        for (const Case& c : cases) {
            // Each case overwrites all three values of the first band, so only one rule fails per
            // save.
            bands.setValues(0, {{"FFirstMoney", c.first}, {"FEndMoney", c.end}, {"FDiscount", c.discount}});
            prompt.expect(c.message);
            QVERIFY2(!bill.save(), qPrintable(c.message));
        }
        // One filled band saves; after "增加" the empty band is dropped.
        bands.setValues(0, {{"FFirstMoney", 100.0}, {"FEndMoney", 200.0}, {"FDiscount", 95.0}});
        QVERIFY(PromotionRules::addBand(bill));
        QCOMPARE(bands.lineCount(), 2);
        // The new band is numbered from the band count, so the second band gets 2.
        QCOMPARE(bands.value(1, "FListID").toInt(), 2);
        QVERIFY(!PromotionRules::addBand(bill)); // the new band is still empty
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // Only one row is stored: the trailing empty band is left out of the save.
        QCOMPARE(count("select count(*) from S_DiscountList where FBillID=?", bill.billID()), 1);

        // A band with only part of its values is checked, not dropped.
        QVERIFY(bill.edit());
        // Setting only the end amount makes the band partly filled, so the start-amount check
        // fires instead of the band being dropped.
        bands.setValue(1, "FEndMoney", 900.0);
        prompt.expect("起始金额不能小于等于零！");
        QVERIFY(!bill.save());
    }

    void voucherSavesAndDeletesBothSets()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(PromotionKinds::cash());
        bill.load();
        bill.add();
        period(bill, QString());
        // Set 0 holds the covered goods and set 1 holds the face values; each starts with one
        // blank line.
        BillLineSet& goods = bill.lines(0);
        BillLineSet& money = bill.lines(1);
        QCOMPARE(goods.lineCount(), 1);
        QCOMPARE(money.lineCount(), 1);
        struct Step { std::function<void()> change; QString message; };
        // The amount rows contain 50, 0 and 100, then 50, 100 and -5, so both a zero and a
        // negative amount are rejected even when other amounts are valid.
        const QList<Step> steps = {
            {[] {}, "抵用卷名称不能为空！"},
            {[&] { bill.setHeader("FName", "洗车券"); }, "商品明细不能为空！"},
            {[&] { bill.setHeader("FIsAll", 1); }, "抵用卷金额不能为空！"},
            {[&] { money.setValue(0, "FMoney", 50.0); money.ensureBlankLine(); money.setValue(1, "FMoney", 0.0);
                   money.ensureBlankLine(); money.setValue(2, "FMoney", 100.0); },
             "抵用卷金额不能小于等于零！"},
            {[&] { money.setValue(1, "FMoney", 100.0); money.setValue(2, "FMoney", -5.0); }, "抵用卷金额不能小于等于零！"},
        };
        for (const Step& s : steps) {
            s.change();
            prompt.expect(s.message);
            QVERIFY2(!bill.save(), qPrintable(s.message));
            QVERIFY(bill.isEditing());
        }
        // Removing the bad amount and adding a blank line leaves 50 and 100 plus a blank that the
        // face-value text skips.
        money.removeLine(2);
        money.ensureBlankLine();
        QCOMPARE(PromotionRules::faceValueText(money), QString("50 元, 100 元"));
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        const QString id = bill.billID();
        QCOMPARE(count("select count(*) from S_CashMoney where FBillID=?", id), 2);
        // With all goods chosen, no goods rows are written.
        QCOMPARE(count("select count(*) from S_CashGoods where FBillID=?", id), 0);
        // The print title's first row carries the same joined face-value text as faceValueText.
        QCOMPARE(bill.printTitle().first().value("抵用卷金额").toString(), QString("50 元, 100 元"));

        // Goods instead of all goods: both sets change in one save.
        QVERIFY(bill.edit());
        bill.setHeader("FIsAll", 0);
        // This enterCode overload takes the line set index first, here the goods set.
        QVERIFY(bill.enterCode(0, 0, "FGoodsCode", "0001"));
        // The trailing blank amount line is filled with 20, giving three amounts after the save.
        money.setValue(money.lineCount() - 1, "FMoney", 20.0);
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        QCOMPARE(count("select count(*) from S_CashMoney where FBillID=?", id), 3);
        QCOMPARE(count("select count(*) from S_CashGoods where FBillID=?", id), 1);

        // Deletion asks for confirmation; answering Yes removes the header row and both line sets.
        prompt.expect("是否删除当前单据?", Prompt::Yes);
        QVERIFY(bill.remove());
        QCOMPARE(count("select count(*) from S_CashMain where FBillID=?", id), 0);
        QCOMPARE(count("select count(*) from S_CashMoney where FBillID=?", id), 0);
        QCOMPARE(count("select count(*) from S_CashGoods where FBillID=?", id), 0);
    }

    void promotionRuleTakesTheNewestPromotionOfTheDay()
    {
        TestAccountSet set;
        prepare();
        const QString ins = "INSERT INTO S_SalesMain(FBillID,FBillCode,FBillDate,FMakeTime,FName,FFirstDate,FEndDate,FIsAll)"
                            " VALUES(?,?,?,?,?,?,?,0)";
        // P1 runs through March and was made on March 1; P2 runs from March 10 to 20 and was made
        // later, on March 5.
        QVERIFY(DM->ExecSQL(ins, {"P1", "P1", "2026-03-01", "2026-03-01 09:00:00", "旧", "2026-03-01", "2026-03-31"}));
        QVERIFY(DM->ExecSQL(ins, {"P2", "P2", "2026-03-05", "2026-03-05 09:00:00", "新", "2026-03-10", "2026-03-20"}));
        const QString line = "INSERT INTO S_SalesList(FBillID,FListID,FGoodsID,FType,FPrice,FDiscount,FSalesPrice) VALUES(?,?,?,?,?,?,?)";
        // P1's line has neither a type nor a discount; P2 has one line for each of two types, at
        // 90 and 80.
        QVERIFY(DM->ExecSQL(line, {"P1", 1, "g1", QVariant(), 200.0, QVariant(), 200.0}));
        QVERIFY(DM->ExecSQL(line, {"P2", 1, "g1", "全部", 200.0, 90.0, 180.0}));
        QVERIFY(DM->ExecSQL(line, {"P2", 2, "g1", "会员", 200.0, 80.0, 160.0}));

        struct Case { QString day, type, type1; QVariant discount; };
        const QList<Case> cases = {
            {"2026-03-02", "全部", "全部", 100.0},  // only the old one; missing discount = 100
            {"2026-03-10", "全部", "全部", 90.0},   // first day counts
            {"2026-03-20", "全部", "会员", 80.0},   // last day counts; the higher line wins
            {"2026-03-21", "全部", "会员", 100.0},  // the new one is over
            {"2026-04-01", "全部", "全部", QVariant()},
        };
        for (const Case& c : cases) {
            // A day with no running promotion gives no value; every match keeps the original price
            // of 200.
            const auto p = PromotionRules::promotionFor("g1", c.type, c.type1, QDate::fromString(c.day, Qt::ISODate));
            QCOMPARE(p.has_value(), c.discount.isValid());
            if (p) {
                QCOMPARE(p->discount, c.discount.toDouble());
                QCOMPARE(p->price, 200.0);
            }
        }
    }

    // The header discount shows as a percentage and is typed as a plain number; a code typed
    // in the lines fills its line and the cursor moves on along that line.
    void promotionWindow()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmSellSales w;
        w.show();
        // The window must be exposed and active because the percentage display and the grid's
        // cursor moves depend on focus and key events.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.act_Add->trigger();
        QVERIFY(w.session().isEditing());

        auto* discount = qobject_cast<QLineEdit*>(w.headerControl("FDiscount"));
        QVERIFY(discount);
        w.session().setHeader("FDiscount", 85.5);
        w.showHeader();
        // The header shows the discount with a percent sign while the field lacks focus.
        QCOMPARE(discount->text(), QString("85.5%"));
        discount->setFocus();
        // The plain number appears once focus arrives, which happens through the event loop, hence
        // the retrying compare.
        QTRY_COMPARE(discount->text(), QString("85.5"));
        discount->selectAll();
        QTest::keyClicks(discount, "90");
        // The session follows the typed text at once, before focus leaves the field.
        QCOMPARE(w.session().header("FDiscount").toDouble(), 90.0);
        w.headerControl("FName")->setFocus();
        // Moving focus elsewhere brings the percent sign back.
        QTRY_COMPARE(discount->text(), QString("90%"));

        LineGrid* grid = w.DBGridEh1;
        BillLineSet& lines = w.session().lines();
        QTableView* view = grid->view();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        lines.setValue(0, "FGoodsCode", "0001");
        // Return resolves the typed code: the line is filled (180), a blank line is appended, and
        // the cursor moves to the next column of the same row.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(lines.lineCount(), 2);
        QCOMPARE(lines.value(0, "FSalesPrice").toDouble(), 180.0);
        QCOMPARE(grid->currentSourceRow(), 0);
        QCOMPARE(view->currentIndex().column(), 1);
        // An unknown code on the new line: nothing changes and the cursor stays.
        view->setCurrentIndex(view->model()->index(1, 0));
        lines.setValue(1, "FGoodsCode", "9999");
        // An unknown code leaves the line count, the row and the column unchanged, and shows no
        // prompt.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(lines.lineCount(), 2);
        QCOMPARE(grid->currentSourceRow(), 1);
        QCOMPARE(view->currentIndex().column(), 0);
        QVERIFY(prompt.shown.isEmpty());
        // Cancel abandons the unsaved bill before the window is destroyed.
        w.act_Cancel->trigger();
    }

    // Each bill prints through its own template: theme, period and what the bill covers.
    void billsPrintTheirOwnTemplate()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString day = today();
        // Queues the success message here, so the save call that follows each use of this lambda
        // is expected to show it.
        auto start = [&](BillSession& b, const QString& name) {
            b.load();
            b.add();
            b.setHeader("FName", name);
            b.setHeader("FFirstDate", day);
            b.setHeader("FEndDate", day);
            prompt.expect("信息保存成功!");
        };
        BillSession promo(PromotionKinds::sales());
        start(promo, "全场九五折");
        promo.setHeader("FIsAll", 1);
        promo.setHeader("FDiscount", 95.0);
        QVERIFY(promo.save());
        BillSession bands(PromotionKinds::discount());
        start(bands, "满额优惠");
        // One filled band gives the band count of 1 expected on the printout.
        bands.lines().setValues(0, {{"FFirstMoney", 500.0}, {"FEndMoney", 999.0}, {"FDiscount", 98.0}});
        QVERIFY(bands.save());
        BillSession cash(PromotionKinds::cash());
        start(cash, "洗车券");
        cash.setHeader("FIsAll", 1);
        cash.lines(1).setValue(0, "FMoney", 50.0);
        cash.lines(1).ensureBlankLine();
        cash.lines(1).setValue(1, "FMoney", 100.0);
        QVERIFY(cash.save());

        // Both placeholders take the same day, because each bill runs for one day.
        const QString period = QStringLiteral("起止日期：%1 至 %1").arg(day);
        struct Case {
            std::function<TfrmAllBillParent*()> open;
            QString name;
            QStringList texts;
        };
        const QList<Case> cases = {
            {[] { return new TfrmSellSales; }, "促销单", {"促销主题：全场九五折", period, "促销商品：全部商品", "全场折扣：95%"}},
            {[] { return new TfrmSellDiscount; }, "优惠折扣单", {"促销主题：满额优惠", period, "折扣档数：1"}},
            {[] { return new TfrmSellCash; }, "现金抵用卷", {"抵用卷名：洗车券", period, "抵用卷金额：50 元, 100 元", "抵用商品：全部商品"}},
        };
        for (const Case& c : cases) {
            // Each window is created for its own case and deleted at the end of the iteration, so
            // no window outlives its case.
            std::unique_ptr<TfrmAllBillParent> w(c.open());
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            const QStringList texts = printed(*w, set.db(), c.name);
            // Every expected text must appear among the printed texts; on failure the message
            // lists everything that was printed.
            for (const QString& t : c.texts) QVERIFY2(texts.contains(t), qPrintable(c.name + ": " + t + " in " + texts.join('|')));
            // A text holding the error marker means the template failed to prepare.
            for (const QString& t : texts) QVERIFY2(!t.contains("#错误"), qPrintable(t));
        }
    }
};

// Builds the application object and runs each private slot as a test, feeding each _data slot's
// rows to the slot of the same name.
QTEST_MAIN(TestPromotions)
#include "tst_promotions.moc"
