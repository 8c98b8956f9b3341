/*
 * Drives the workshop's estimate, repair order and settlement bills through BillSession with no
 * windows. Each test slot opens a TestAccountSet, seeds master data with prepare(), and uses a
 * ScriptedPrompt to queue each message the code must show, with the answer to give. The helpers
 * fill a bill's three line sets, save it, read single numbers back with SQL, and compare kept
 * values with the Effects rebuild. TakeOver copies lines from an earlier bill into a later one,
 * which raises served amounts on the earlier bill and freezes it. The tests check those amounts,
 * stock in C_StockMain, the receivable reports, master-data references and the dispatch list.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "database/Effects.h"
#include "database/Procedures.h"
#include "database/UnPay.h"
#include "database/accounts/AccountProcedures.h"
#include "database/accounts/PartnerLedger.h"
#include "repair/RepairKinds.h"
#include "repair/ServiceSend.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QDate>
#include <QSqlRecord>
#include <QTest>
#include <functional>

using RepairKinds::Charges;
using RepairKinds::Items;
using RepairKinds::Parts;

// The workshop's bills without their windows: the three line sets in one life cycle, the
// save checks, estimate → repair order → settlement A → settlement B with the served and
// open amounts, the freezes, and the kept values against a rebuild after every scenario.
class TestRepairBills : public QObject {
    Q_OBJECT

    void prepare()
    {
        // The later expected sums rest on this seed: work item svc at 80 an hour, part g1 at 100
        // and charge ch1. Warehouse s1 is the one flagged FDefault=1, and new bills are expected
        // to start with s1.
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s1','主仓库',1)");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s2','二号库',0)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice,FDiscount)"
                    " VALUES('svc','X01','更换刹车片工时','u1',0,80,0)");
        // g1 names s2 as its own warehouse. The life-cycle test still expects the part line to
        // take the header's s1.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice)"
                    " VALUES('g1','P01','刹车片','u1','s2',1,100)");
        DM->ExecSQL("INSERT INTO Bs_ChargeInfo(FChargeID,FChargeCode,FChargeName) VALUES('ch1','F01','拖车费')");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FCarModel,FPhone)"
                    " VALUES('c1','K001','王先生','粤A12345','轿车','020-1234')");
        // The second member has no car model or phone. carFollowsTheMember switches to it to check
        // that the first member's particulars and run number are replaced.
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum) VALUES('c2','K002','李女士','粤B88888')");
        // Negative stock is allowed, so a repair order can issue parts from an empty warehouse, as
        // in the -3 checked later. partsNeedStock turns this off.
        DM->AllowNegativeStock = true;
    }

    // A bill of the member with `hours` of work, `parts` parts and a charge of `charge`.
    static void fill(BillSession& bill, double hours, double parts, double charge)
    {
        bill.setHeader("FClientID", "c1");
        // A zero argument leaves that set's blank entry row untouched. For example, fill(bill, 1,
        // 0, 0) gives a bill with one work line only.
        if (hours) {
            // Entering the code looks the goods up and fills the line before the hours are set. On
            // a paid line, 2 hours then give 2 * 80.
            bill.enterCode(Items, 0, "FGoodsCode", "X01");
            bill.lines(Items).setValue(0, "FAmount", hours);
        }
        if (parts) {
            bill.enterCode(Parts, 0, "FGoodsCode", "P01");
            bill.lines(Parts).setValue(0, "FAmount", parts);
        }
        if (charge) {
            // A charge line has no quantity. Its money goes straight into FAllMoney.
            bill.enterCode(Charges, 0, "FChargeCode", "F01");
            bill.lines(Charges).setValue(0, "FAllMoney", charge);
        }
    }

    // The success message is queued before save(). The bill ID is returned only when the save
    // succeeds, and an empty string otherwise, so callers can QVERIFY on it.
    static QString saved(BillSession& bill, ScriptedPrompt& prompt)
    {
        prompt.expect("信息保存成功!");
        return bill.save() ? bill.billID() : QString();
    }

    // Reads the first column of a query as a double, so counts, sums and money can all be compared
    // with QCOMPARE.
    static double value(const QString& sql, const Params& p = {}) { return DM->QueryValue(sql, p).toDouble(); }

    static void keptEqualRebuild()
    {
        // Effects::differences lists each kept value that disagrees with a rebuild from the bills.
        // An empty list passes, and otherwise the lines become the failure text.
        const QStringList diff = Effects::differences(DM->AdoConn());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

private slots:
    // Walks one repair order through add, save, edit, line deletion, cancel and delete, checking
    // its three line sets and the stock of g1 at each step.
    void lifeCycleCoversThreeSets()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // load() opens the kind's data and add() starts a new bill. The same pattern begins every
        // session below.
        BillSession bill(RepairKinds::service());
        bill.load();
        QVERIFY(bill.add());
        // New bill: default warehouse, in/out dates today, one blank line per set.
        QCOMPARE(bill.header("FStockID").toString(), QString("s1"));
        // Expected to match the server's date string, not the workstation clock.
        QCOMPARE(bill.header("FInDate").toString(), DM->GetServerDate());
        // In add mode each set starts with exactly one blank entry row.
        for (int s : {Items, Parts, Charges}) QCOMPARE(bill.lines(s).lineCount(), 1);
        fill(bill, 2, 3, 50);
        QCOMPARE(bill.lines(Parts).value(0, "FStockID").toString(), QString("s1")); // header before goods
        QCOMPARE(bill.lines(Items).value(0, "FType").toString(), QString("客付"));
        const QString id = saved(bill, prompt);
        QVERIFY(!id.isEmpty());
        // 2 hours * 80 + 3 parts * 100 + 50 charge = 510.
        QCOMPARE(value("select FAllMoney from WX_ServiceMain where FBillID=?", {id}), 2 * 80 + 3 * 100 + 50.0);
        // Three parts issued from an empty s1 leave -3, which is possible only because negative
        // stock is allowed.
        QCOMPARE(value("select FAmount from C_StockMain where FGoodsID='g1' and FStockID='s1'"), -3.0);
        keptEqualRebuild();

        // Edit: one line more in each set, one deleted; the stock follows.
        QVERIFY(bill.edit());
        // Lowering parts from 3 to 1 must move stock from -3 to -1 when the edit is saved.
        bill.lines(Parts).setValue(0, "FAmount", 1);
        prompt.expect("是否删除费用明细记录?", Prompt::Yes);
        // The first deletion asks for confirmation and removes the charge line. The second call
        // then meets only the blank entry row.
        QVERIFY(bill.deleteLine(Charges, 0));
        QVERIFY(!bill.deleteLine(Charges, 0)); // only the blank entry row is left: never deleted
        // A second work line is numbered 2, so FListID follows the lines already on the bill.
        bill.enterCode(Items, 1, "FGoodsCode", "X01");
        QCOMPARE(bill.lines(Items).value(1, "FListID").toInt(), 2);
        saved(bill, prompt);
        // Two work lines are stored and none of the deleted charge line is left.
        QCOMPARE(value("select count(*) from WX_ServiceItem where FBillID=?", {id}), 3 - 1.0);
        QCOMPARE(value("select count(*) from WX_ServiceCharge where FBillID=?", {id}), 0.0);
        QCOMPARE(value("select FAmount from C_StockMain where FGoodsID='g1' and FStockID='s1'"), -1.0);
        keptEqualRebuild();

        // Cancel drops the changes of every set.
        QVERIFY(bill.edit());
        // Both a changed amount and a new charge line are made before cancelling, so the reset is
        // checked on two sets at once.
        bill.lines(Parts).setValue(0, "FAmount", 9);
        bill.enterCode(Charges, 0, "FChargeCode", "F01");
        bill.cancel();
        // Cancel restores the saved amount of 1. The charge set shows no rows because, outside
        // editing, no blank entry row is kept.
        QCOMPARE(bill.lines(Parts).value(0, "FAmount").toDouble(), 1.0);
        QCOMPARE(bill.lines(Charges).lineCount(), 0);

        // Delete takes the lines of all sets and gives the stock back.
        prompt.expect("是否删除当前单据?", Prompt::Yes);
        // Confirmed deletion removes the main row and the rows of all three line tables, and
        // releases the issued part.
        QVERIFY(bill.remove());
        for (const char* t : {"WX_ServiceMain", "WX_ServiceItem", "WX_ServiceGoods", "WX_ServiceCharge"})
            QCOMPARE(value(QString("select count(*) from %1").arg(t)), 0.0);
        // The stock of g1 in s1 returns to zero once the bill is gone.
        QCOMPARE(value("select FAmount from C_StockMain where FGoodsID='g1' and FStockID='s1'"), 0.0);
        keptEqualRebuild();
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("repair order") << "service";
        QTest::newRow("estimate") << "prize";
        QTest::newRow("settlement") << "foot";
    }

    void saveChecksInOrder()
    {
        QFETCH(QString, kind);
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const BillKind k = kind == "service" ? RepairKinds::service() : kind == "prize" ? RepairKinds::prize() : RepairKinds::foot();
        // A first bill is saved only so that its code can be reused to make the duplicate-code
        // check fire.
        BillSession other(k);
        other.load();
        other.add();
        fill(other, 1, 0, 0);
        const QString taken = other.header("FBillCode").toString();
        saved(other, prompt);

        BillSession bill(k);
        bill.load();
        bill.add();
        // Each step repairs the fault left by the step before and brings in the next one. The save
        // checks must therefore run in this order: member, code, date, type, duplicate code, empty
        // lines, hours, part warehouse, part quantity, charge money.
        struct Step {
            std::function<void()> change;
            QString message;
            // A step whose list does not name the current kind still runs its change but expects
            // no message.
            QStringList kinds; // empty: every kind
        };
        const QList<Step> steps = {
            {[] {}, "车主姓名不能为空!", {}},
            {[&] { bill.setHeader("FClientID", "c1"); bill.setHeader("FBillCode", " "); }, "单号不能为空!", {}},
            {[&] { bill.setHeader("FBillCode", taken); bill.setHeader("FBillDate", QString()); }, "开单日期不能为空!", {}},
            {[&] { bill.setHeader("FBillDate", DM->GetServerDate()); bill.setHeader("FBillType", QString()); },
             "单据类型不能为空!", {"foot"}},
            {[&] { bill.setHeader("FBillType", "A"); }, "单号不能重复，请重新输入!", {}},
            {[&] { bill.setHeader("FBillCode", "NEW-1"); }, "明细不能为空!", {}},
            {[&] {
                 // The work line is given the "保险" type and zero hours, so the hours check must
                 // fire whatever the line's money is.
                 bill.enterCode(Items, 0, "FGoodsCode", "X01");
                 bill.lines(Items).setValue(0, "FType", "保险");
                 bill.lines(Items).setValue(0, "FAmount", 0);
             },
             "维修项目：工时不能为空或零!", {}},
            {[&] {
                 bill.lines(Items).setValue(0, "FAmount", 2);
                 // Clearing the header's warehouse before entering the part keeps the new part
                 // line from inheriting one. Its own warehouse is cleared as well.
                 bill.setHeader("FStockID", QString());
                 bill.enterCode(Parts, 0, "FGoodsCode", "P01");
                 bill.lines(Parts).setValue(0, "FStockID", QString());
             },
             "配件明细：存放仓库不能为空!", {"service"}},
            {[&] { bill.lines(Parts).setValue(0, "FStockID", "s2"); bill.lines(Parts).setValue(0, "FAmount", 0); },
             "配件明细：数量不能为空或零!", {}},
            {[&] {
                 bill.lines(Parts).setValue(0, "FAmount", 1);
                 bill.enterCode(Charges, 0, "FChargeCode", "F01");
             },
             "费用明细：金额不能为空或零!", {}},
        };
        // The change is applied before the kind filter, because later steps rely on its state. For
        // example, the estimate still needs FBillType set to "A" for the duplicate step to be
        // reached on a settlement.
        for (const Step& s : steps) {
            s.change();
            if (!s.kinds.isEmpty() && !s.kinds.contains(kind)) continue;
            prompt.expect(s.message);
            QVERIFY2(!bill.save(), qPrintable(s.message));
            // A refused save must leave the session in editing, or the next step's changes would
            // not apply.
            QVERIFY(bill.isEditing());
        }
        // Giving the charge money clears the last fault, so this save must succeed.
        bill.lines(Charges).setValue(0, "FAllMoney", 20);
        QVERIFY(!saved(bill, prompt).isEmpty());
        // "保险" work is worth nothing on a repair order or estimate, yet keeps its hours.
        QCOMPARE(value(QString("select FAllMoney from %1 where FBillID=?").arg(k.lineSets.at(Items).table), {bill.billID()}),
                 0.0);
        // The kept values are compared with a rebuild once the bill is stored.
        keptEqualRebuild();
    }

    // Three hours at 80 make 240. A discount of 90 gives 216, while no discount, 0 or 100 leave
    // 240. A blank type costs nothing on a repair order but full price on a settlement.
    void lineMoneyByType_data()
    {
        QTest::addColumn<bool>("foot");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<double>("money");
        QTest::newRow("paid, no discount") << false << "客付" << QVariant() << 240.0;
        QTest::newRow("paid, discount 0") << false << "客付" << QVariant(0) << 240.0;
        QTest::newRow("paid, discount 90") << false << "客付" << QVariant(90) << 216.0;
        QTest::newRow("paid, discount 100") << false << "客付" << QVariant(100) << 240.0;
        QTest::newRow("insured") << false << "保险" << QVariant() << 0.0;
        QTest::newRow("empty type, repair order") << false << "" << QVariant() << 0.0;
        QTest::newRow("empty type, settlement") << true << "" << QVariant() << 240.0;
        QTest::newRow("free, settlement") << true << "赠送" << QVariant() << 0.0;
    }

    void lineMoneyByType()
    {
        QFETCH(bool, foot);
        QFETCH(QString, type);
        QFETCH(QVariant, discount);
        QFETCH(double, money);
        TestAccountSet set;
        prepare();
        BillSession bill(foot ? RepairKinds::foot() : RepairKinds::service());
        bill.load();
        bill.add();
        bill.enterCode(Items, 0, "FGoodsCode", "X01");
        BillLineSet& lines = bill.lines(Items);
        lines.setValue(0, "FAmount", 3);
        // The discount is set before the type, and the money is read only after both, so it
        // reflects the last change.
        lines.setValue(0, "FDiscount", discount);
        lines.setValue(0, "FType", type);
        QCOMPARE(lines.value(0, "FAllMoney").toDouble(), money);
    }

    // Entering a member card on the header fills the member and the car, and clears what belonged
    // to a previous member.
    void carFollowsTheMember()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(RepairKinds::service());
        bill.load();
        bill.add();
        // An unknown card shows the message, returns false and leaves the member empty.
        prompt.expect("会员不存在，请重新查询！");
        QVERIFY(!RepairKinds::enterCard(bill, "NOPE"));
        QVERIFY(bill.header("FClientID").toString().isEmpty());
        // Surrounding spaces are trimmed, so " K001 " finds the first member.
        QVERIFY(RepairKinds::enterCard(bill, " K001 "));
        QCOMPARE(bill.header("FClientID").toString(), QString("c1"));
        QCOMPARE(bill.header("FCarNum").toString(), QString("粤A12345"));
        // The same member again keeps what was typed over the particulars.
        bill.setHeader("FRunNum", "52000");
        // Entering the same member again does not reset the particulars, so the typed run number
        // survives.
        QVERIFY(RepairKinds::enterCard(bill, "K001"));
        QCOMPARE(bill.header("FRunNum").toString(), QString("52000"));
        // Switching to another member replaces the car number and clears the run number typed for
        // the first one.
        QVERIFY(RepairKinds::enterCard(bill, "K002"));
        QCOMPARE(bill.header("FCarNum").toString(), QString("粤B88888"));
        QVERIFY(bill.header("FRunNum").isNull());
    }

    // Estimate → repair order → settlement A → settlement B, with what is open at each step.
    void quotingRoad()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession prize(RepairKinds::prize());
        prize.load();
        prize.add();
        // The estimate quotes 5 hours, 2 parts and a charge of 60.
        fill(prize, 5, 2, 60);
        prize.lines(Parts).setValue(0, "FStockID", QString()); // an estimate needs no warehouse
        const QString estimate = saved(prize, prompt);
        QVERIFY(!estimate.isEmpty());
        // Saving the estimate writes no C_StockMain row at all.
        QCOMPARE(value("select count(*) from C_StockMain"), 0.0); // and moves no stock

        // First repair order takes 2 of the 5 hours and the rest of the estimate.
        BillSession order(RepairKinds::service());
        order.load();
        order.add();
        order.setHeader("FClientID", "c1");
        // One line is taken from each set, so the call returns 3. A second call finds nothing new
        // and returns 0.
        QCOMPARE(TakeOver::takeBillAll(order, RepairKinds::serviceSources(), estimate), 3);
        QCOMPARE(TakeOver::takeBillAll(order, RepairKinds::serviceSources(), estimate), 0); // no duplicates
        // The whole open 5 hours come over and are then cut to 2. The parts and the charge are
        // taken in full.
        QCOMPARE(order.lines(Items).value(0, "FAmount").toDouble(), 5.0);
        // The taken line carries the estimate's code for later reference.
        QCOMPARE(order.lines(Items).value(0, "FPrizeBillCode").toString(), prize.header("FBillCode").toString());
        QCOMPARE(order.lines(Charges).value(0, "FAllMoney").toDouble(), 60.0);
        order.lines(Items).setValue(0, "FAmount", 2);
        // The quoted part has no warehouse: the repair order wants one.
        prompt.expect("配件明细：存放仓库不能为空!");
        // The estimate had no warehouse on its part, so the repair order's warehouse check refuses
        // the save until one is given.
        QVERIFY(!order.save());
        order.lines(Parts).setValue(0, "FStockID", "s1");
        // A quoted line keeps its goods: code entry is refused like the selector.
        prompt.expect("引用单据记录,不能修改!");
        // Entering a goods code on a quoted line is refused with a message and the line is kept.
        QVERIFY(!order.enterCode(Items, 0, "FGoodsCode", "X01"));
        const QString first = saved(order, prompt);
        // The save writes served amounts back on the estimate: 2 of 5 hours, both parts and the
        // whole 60.
        QCOMPARE(value("select FServerAmount from WX_PrizeItem where FBillID=?", {estimate}), 2.0);
        QCOMPARE(value("select FServerAmount from WX_PrizeGoods where FBillID=?", {estimate}), 2.0);
        QCOMPARE(value("select FServerMoney from WX_PrizeCharge where FBillID=?", {estimate}), 60.0);
        // Only the repair order issues stock: 2 parts leave s1.
        QCOMPARE(value("select FAmount from C_StockMain where FGoodsID='g1' and FStockID='s1'"), -2.0);

        // The estimate is frozen now.
        prompt.expect("该估算单已有维修单,不能修改/删除!");
        // Once a repair order quotes it, both edit and remove of the estimate are refused with the
        // same message.
        QVERIFY(!prize.edit());
        prompt.expect("该估算单已有维修单,不能修改/删除!");
        QVERIFY(!prize.remove());

        // A second repair order finds only the 3 open hours; a single line done is refused.
        order.add();
        order.setHeader("FClientID", "c1");
        // The estimate's part lines are listed even though they are fully served. Taking the first
        // one must be refused as finished.
        const QList<QSqlRecord> open = TakeOver::lines(order.lineKind(Parts).takeOver, estimate);
        prompt.expect("该项目已经维修完毕！");
        QVERIFY(!TakeOver::take(order, Parts, open.first()));
        // Only the work line still has open hours (5 - 2 = 3), so one line is taken.
        QCOMPARE(TakeOver::takeBillAll(order, RepairKinds::serviceSources(), estimate), 1);
        QCOMPARE(order.lines(Items).value(0, "FAmount").toDouble(), 3.0);
        const QString second = saved(order, prompt);
        // 2 + 3 = 5, so the estimate's work line is now fully served.
        QCOMPARE(value("select FServerAmount from WX_PrizeItem where FBillID=?", {estimate}), 5.0);
        keptEqualRebuild();

        // Settlement A of the first repair order: 2 hours, 2 parts, 60 of charges.
        BillSession foot(RepairKinds::foot());
        foot.load();
        foot.add();
        foot.setHeader("FClientID", "c1");
        // Settlement type A draws on the first repair order, taking one line from each set.
        QCOMPARE(TakeOver::takeBillAll(foot, RepairKinds::footSources("A"), first), 3);
        // The goods and charge names are copied onto the settlement's lines.
        QCOMPARE(foot.lines(Items).value(0, "FGoodsName").toString(), QString("更换刹车片工时")); // names stored
        QCOMPARE(foot.lines(Charges).value(0, "FChargeName").toString(), QString("拖车费"));
        // Only one of the two parts is settled, so one stays open on the repair order.
        foot.lines(Parts).setValue(0, "FAmount", 1); // one part now, one later
        const QString settleA = saved(foot, prompt);
        QCOMPARE(value("select FServerAmount from WX_ServiceGoods where FBillID=?", {first}), 1.0);
        QCOMPARE(value("select FServerAmount from WX_ServiceItem where FBillID=?", {first}), 2.0);
        // 2 * 80 + 1 * 100 + 60 = 320.
        QCOMPARE(value("select FAllMoney from WX_FootMain where FBillID=?", {settleA}), 2 * 80 + 100 + 60.0);
        BillSession firstOrder(RepairKinds::service());
        firstOrder.load(first);
        prompt.expect("该维修单已有结算单,不能修改/删除!");
        // A repair order quoted by a settlement can no longer be edited.
        QVERIFY(!firstOrder.edit());

        // A second settlement A finds only the open part.
        foot.add();
        foot.setHeader("FClientID", "c1");
        // The next A settlement finds only the remaining part, so one line is taken.
        QCOMPARE(TakeOver::takeBillAll(foot, RepairKinds::footSources("A"), first), 1);
        QCOMPARE(foot.lines(Parts).value(0, "FAmount").toDouble(), 1.0);
        saved(foot, prompt);
        // Both parts of the repair order are now served.
        QCOMPARE(value("select FServerAmount from WX_ServiceGoods where FBillID=?", {first}), 2.0);

        // Settlement B takes the whole lines of settlement A and moves no served amount.
        foot.add();
        foot.setHeader("FClientID", "c1");
        // The type is set to B before taking, because B draws its lines from an A settlement and
        // not from the repair order.
        foot.setHeader("FBillType", "B");
        // All three lines of settlement A come over, including its single part.
        QCOMPARE(TakeOver::takeBillAll(foot, RepairKinds::footSources("B"), settleA), 3);
        QCOMPARE(foot.lines(Parts).value(0, "FAmount").toDouble(), 1.0);
        // B may set its own prices. Its work line drops to 70.
        foot.lines(Items).setValue(0, "FPrice", 70); // its own prices
        // A type that does not fit the quoted lines is refused.
        foot.setHeader("FBillType", "A");
        prompt.expect("引用单据与单据类型不符!");
        // Switching the type back to A while the lines quote an A bill is refused on save.
        QVERIFY(!foot.save());
        foot.setHeader("FBillType", "B");
        const QString settleB = saved(foot, prompt);
        // Saving B leaves the repair order's served hours at 2: B moves no served amount.
        QCOMPARE(value("select FServerAmount from WX_ServiceItem where FBillID=?", {first}), 2.0);
        // The member owes the A settlements only: the B bill is listed, never owed again.
        const double owedA = value("select sum(FAllMoney) from WX_FootMain where FBillType='A'");
        UnPay::Filter member;
        member.partner = "c1";
        double owedOpen = 0;
        // No row of the unpaid list is the B bill, and the open amounts add up to exactly the A
        // total.
        for (const QSqlRecord& r : sp_S_UnPay(DM->AdoConn(), member, 1)) {
            QVERIFY(r.value("FBillID").toString() != settleB);
            owedOpen += r.value("FUnPayMoney").toDouble();
        }
        QCOMPARE(owedOpen, owedA);
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        // One balance row is expected for the member in the period, and its charged amount equals
        // the A total only.
        const QList<Ledger::Balance> balance = Ledger::balances(DM->AdoConn(), Ledger::Side::Member, today, today, "c1");
        QCOMPARE(balance.size(), 1);
        QCOMPARE(balance.first().charged, owedA);
        // The account list is asked for the member over today alone.
        StatQuery q;
        q.from = q.to = today;
        q.partnerID = "c1";
        const ProcedureRows account = sp_S_AccountList(DM->AdoConn(), q);
        int shownB = -1;
        for (int r = 0; r < account.rows.size(); ++r)
            if (account.value(r, "FBillID").toString() == settleB) shownB = r;
        // B must appear, and not as the first row, since the A bills come before it.
        QVERIFY(shownB > 0);
        QCOMPARE(account.value(shownB, "FBillType").toString(), QString("结算单(B单)"));
        // The running sum on B's row equals the balance after the A bills, negated, so B adds
        // nothing to it.
        QCOMPARE(account.value(shownB, "FSumMoney").toDouble(), -owedA); // the balance after the A bills
        // B's money is 2 * 70 + 100 + 60 = 300, which is why the remark starts with that amount.
        QVERIFY(account.value(shownB, "FRemark").toString().startsWith("金额 300.00，不计应收"));
        QCOMPARE(value("select FAllMoney from WX_FootMain where FBillID=?", {settleB}), 2 * 70 + 100 + 60.0);
        // Settlement A is quoted by B now: frozen.
        BillSession footA(RepairKinds::foot());
        footA.load(settleA);
        prompt.expect("该结算单已有B单引用,不能修改/删除!");
        // A settlement quoted by a B bill is frozen like the earlier bills.
        QVERIFY(!footA.edit());
        keptEqualRebuild();

        // Deleting the B bill frees A; deleting A frees the repair order's lines.
        BillSession footB(RepairKinds::foot());
        footB.load(settleB);
        prompt.expect("是否删除当前单据?", Prompt::Yes);
        // B is deleted first, because A stays frozen while B quotes it.
        QVERIFY(footB.remove());
        prompt.expect("是否删除当前单据?", Prompt::Yes);
        QVERIFY(footA.remove());
        // Deleting the first A settlement returns its 2 hours and 1 part. The second A settlement
        // still holds one part, so the parts stay served at 1.
        QCOMPARE(value("select FServerAmount from WX_ServiceItem where FBillID=?", {first}), 0.0);
        QCOMPARE(value("select FServerAmount from WX_ServiceGoods where FBillID=?", {first}), 1.0);
        // The second repair order is kept only to show the order of saves.
        Q_UNUSED(second);
        keptEqualRebuild();
    }

    // Settlement lines filled by code keep the names of goods, unit and colour.
    void settlementStoresNames()
    {
        TestAccountSet set;
        prepare();
        // A colour and a spec are added to the part so every stored name can be checked.
        DM->ExecSQL("INSERT INTO Bs_Colour(FColourID,FChColourName) VALUES('k1','黑')");
        DM->ExecSQL("UPDATE Bs_GoodsInfo SET FColourID='k1', FSpec='前轮' WHERE FGoodsID='g1'");
        ScriptedPrompt prompt;
        BillSession foot(RepairKinds::foot());
        foot.load();
        foot.add();
        // One hour of work and two parts are entered on a settlement by code, with no charge.
        fill(foot, 1, 2, 0);
        const QString id = saved(foot, prompt);
        QVERIFY(!id.isEmpty());
        // The names are read from the settlement's own line tables, not joined from the master
        // data.
        const QList<QSqlRecord> item = DM->OpenSQL("select FGoodsName,FChUnitName from WX_FootItem where FBillID=?", {id});
        QCOMPARE(item.first().value(0).toString(), QString("更换刹车片工时"));
        QCOMPARE(item.first().value(1).toString(), QString("个"));
        const QList<QSqlRecord> part =
            DM->OpenSQL("select FGoodsName,FSpec,FChUnitName,FChColourName from WX_FootGoods where FBillID=?", {id});
        QCOMPARE(part.first().value(0).toString(), QString("刹车片"));
        QCOMPARE(part.first().value(1).toString(), QString("前轮"));
        QCOMPARE(part.first().value(2).toString(), QString("个"));
        QCOMPARE(part.first().value(3).toString(), QString("黑"));
        // Every queued message must have been shown, which includes the success message of the one
        // save.
        QVERIFY(prompt.allAnswered());
    }

    // Without negative stock allowed the repair order's parts are checked on save and edit;
    // deleting gives the parts back. A code naming nothing is passed over without a word.
    void partsNeedStock()
    {
        TestAccountSet set;
        prepare();
        // Negative stock is switched off, so stock is now checked on save.
        DM->AllowNegativeStock = false;
        ScriptedPrompt prompt;
        // An audited opening-stock bill puts 3 of g1 into s1.
        DM->ExecSQL("INSERT INTO C_StockInitMain(FBillID,FBillCode,FBillDate,FAuditing) VALUES('I1','I1','2024-01-02',1)");
        DM->ExecSQL("INSERT INTO C_StockInitList(FBillID,FListID,FGoodsID,FStockID,FAmount,FAuditing) VALUES('I1',1,'g1','s1',3,1)");
        // coalesce makes a missing stock row count as zero.
        auto stock = [] { return value("select coalesce(sum(FAmount),0) from C_StockMain where FGoodsID='g1' and FStockID='s1'"); };
        QCOMPARE(stock(), 3.0);

        BillSession order(RepairKinds::service());
        order.load();
        order.add();
        // Four parts are asked for when only 3 are in stock.
        fill(order, 1, 4, 0);
        // An unknown goods code returns false and shows no message. An unknown charge code leaves
        // the charge line blank.
        QVERIFY(!order.enterCode(Items, 1, "FGoodsCode", "NOSUCH")); // silent
        QVERIFY(!order.enterCode(Charges, 0, "FChargeCode", "NOSUCH"));
        QVERIFY(order.lines(Charges).isBlank(0));
        // The negative-stock question is answered No. The save fails and no main row is stored.
        prompt.expect("操作中断，导致负库存，是否查看明细？", Prompt::No);
        QVERIFY(!order.save());
        QCOMPARE(value("select count(*) from WX_ServiceMain"), 0.0);
        // Three parts fit exactly, and saving empties the warehouse.
        order.lines(Parts).setValue(0, "FAmount", 3);
        const QString id = saved(order, prompt);
        QVERIFY(!id.isEmpty());
        QCOMPARE(stock(), 0.0);

        // Edit: the bill's own 3 count as given back; 4 is one too many, 3 again is fine.
        QVERIFY(order.edit());
        // On edit the bill's own 3 parts count as available, so the limit is 3 + 0. Four fails and
        // the stock is untouched.
        order.lines(Parts).setValue(0, "FAmount", 4);
        prompt.expect("操作中断，导致负库存，是否查看明细？", Prompt::No);
        QVERIFY(!order.save());
        QCOMPARE(stock(), 0.0);
        // Lowering the bill to 2 parts returns one to stock.
        order.lines(Parts).setValue(0, "FAmount", 2);
        saved(order, prompt);
        QCOMPARE(stock(), 1.0);

        prompt.expect("是否删除当前单据?", Prompt::Yes);
        QVERIFY(order.remove());
        // Deleting the bill returns all three parts.
        QCOMPARE(stock(), 3.0);
        keptEqualRebuild();
        QVERIFY(prompt.allAnswered());
    }

    void dispatchedOrderIsFrozen()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(RepairKinds::service());
        bill.load();
        bill.add();
        fill(bill, 1, 0, 0);
        const QString id = saved(bill, prompt);
        DM->ExecSQL("INSERT INTO WX_SendList(FWXBillID,FWXListID,FListID,FEmployeeID,FAmount,FAllMoney) VALUES(?,1,1,'e1',1,10)",
                    {id});
        prompt.expect("该维修单已派,不能修改/删除!");
        QVERIFY(!bill.edit());
        prompt.expect("该维修单已派,不能修改/删除!");
        QVERIFY(!bill.remove());
    }

    // Goods, charges, warehouses, units and employees used by the workshop's bills cannot be
    // deleted; the refusal names the bills.
    void usedMasterDataIsRefused()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // Extra unit, charge and employees are added, with a work item whose unit is u2. Nothing
        // quotes ch2, e3 or svc9, so their lookups must find nothing.
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u2','套')");
        DM->ExecSQL("INSERT INTO Bs_ChargeInfo(FChargeID,FChargeCode,FChargeName) VALUES('ch2','F02','洗车费')");
        DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e1','01','张师傅')");
        DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e2','02','李师傅')");
        DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e3','03','赵师傅')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty) VALUES('svc9','X09','空调清洗','u2',0)");
        BillSession prize(RepairKinds::prize());
        prize.load();
        prize.add();
        // The estimate uses svc, g1 in the header's s1 and ch1.
        fill(prize, 2, 1, 60); // the part's warehouse: the header's s1
        QVERIFY(!saved(prize, prompt).isEmpty());
        BillSession order(RepairKinds::service());
        order.load();
        order.add();
        order.setHeader("FClientID", "c1");
        // The repair order uses s2 and svc only. Its handler is kept as a name in FJSMan, not as
        // an employee ID.
        order.setHeader("FStockID", "s2");
        order.setHeader("FJSMan", "张师傅");
        order.enterCode(Items, 0, "FGoodsCode", "X01");
        const QString id = saved(order, prompt);
        DM->ExecSQL("INSERT INTO WX_SendList(FWXBillID,FWXListID,FListID,FEmployeeID,FAmount,FAllMoney) VALUES(?,1,1,'e2',1,10)",
                    {id});

        // names lists each kind of bill that must be reported, separated by "、". An empty names
        // means nothing may be reported. notNamed, when given, must not be reported.
        struct Case {
            const char *table, *field, *value, *names, *notNamed;
        };
        const Case cases[] = {
            {"Bs_GoodsInfo", "FGoodsID", "svc", "估算单、维修单", nullptr},
            {"Bs_GoodsInfo", "FGoodsID", "g1", "估算单", "维修单"},
            {"Bs_GoodsInfo", "FGoodsID", "svc9", "", nullptr},
            {"Bs_ChargeInfo", "FChargeID", "ch1", "估算单", nullptr},
            {"Bs_ChargeInfo", "FChargeID", "ch2", "", nullptr},
            {"Bs_StockInfo", "FStockID", "s1", "估算单", "维修单"},
            {"Bs_StockInfo", "FStockID", "s2", "维修单", "估算单"}, // the repair order's warehouse
            {"Bs_Employee", "FEmployeeID", "e1", "维修单", "维修派工单"}, // its handler, kept by name
            {"Bs_Employee", "FName", "张师傅", "维修单", nullptr},
            {"Bs_Employee", "FEmployeeID", "e2", "维修派工单", "维修单"},
            {"Bs_Employee", "FEmployeeID", "e3", "", nullptr},
        };
        for (const Case& c : cases) {
            // The lookup returns the referencing bill kinds as one string joined by "、", so it is
            // split the same way for the checks below.
            const QString found = sp_A_Correlate(DM->AdoConn(), c.table, c.field, QString::fromUtf8(c.value));
            const QString tag = QString("%1.%2=%3: %4").arg(c.table, c.field, QString::fromUtf8(c.value), found);
            if (QByteArray(c.names).isEmpty())
                QVERIFY2(found.isEmpty(), qPrintable(tag));
            for (const QString& name : QString::fromUtf8(c.names).split("、", Qt::SkipEmptyParts))
                QVERIFY2(found.split("、").contains(name), qPrintable(tag));
            if (c.notNamed) QVERIFY2(!found.split("、").contains(QString::fromUtf8(c.notNamed)), qPrintable(tag));
        }
        prompt.expect("此资料已被引用：估算单 不允许删除！");
        // When asked to show the refusal, the check prompts with the referencing bills and returns
        // true.
        QVERIFY(DM->CheckDataUsed("Bs_ChargeInfo", "FChargeID", true, "ch1"));
        QVERIFY(prompt.allAnswered());
    }

    // Workers per item with hours and commission; negatives refused; the list's status.
    void dispatch()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(RepairKinds::service());
        bill.load();
        bill.add();
        fill(bill, 2, 0, 0);
        const QString id = saved(bill, prompt);
        // The status is computed by the SQL expression, which refers to the main table through
        // alias A.
        const QString status = "select " + ServiceSend::statusExpression() + " from WX_ServiceMain A where A.FBillID=?";
        // A saved order with no dispatch rows reads as not sent.
        QCOMPARE(DM->QueryValue(status, {id}), QString("未派工"));

        // The dispatch lines are kept in WX_SendList, are identified by employee and are opened
        // for this order.
        BillLineSet lines(DM->AdoConn(), "WX_SendList", "FEmployeeID", ServiceSend::keys());
        lines.open(id);
        ServiceSend::addWorker(lines, id, 1, "e1");
        ServiceSend::addWorker(lines, id, 1, "e2");
        ServiceSend::addWorker(lines, id, 1, ""); // the entry row of the grid
        // The second worker's line is numbered 2.
        QCOMPARE(lines.value(1, "FListID").toInt(), 2);
        // The hours split as 1.5 + 0.5, matching the 2 hours of the work line, as the sum checked
        // below shows.
        lines.setValue(0, "FAmount", 1.5);
        lines.setValue(1, "FAmount", 0.5);
        lines.setValue(1, "FAllMoney", -1);
        prompt.expect("分配工时或分配提成，不能小于零！");
        // A negative commission refuses the whole save, and no dispatch row is stored.
        QVERIFY(!ServiceSend::save(lines));
        QCOMPARE(value("select count(*) from WX_SendList"), 0.0);
        lines.setValue(1, "FAllMoney", 12);
        prompt.expect("信息保存成功!");
        QVERIFY(ServiceSend::save(lines));
        QCOMPARE(value("select count(*) from WX_SendList where FWXBillID=?", {id}), 2.0);
        QCOMPARE(value("select sum(FAmount) from WX_SendList"), 2.0);
        QCOMPARE(DM->QueryValue(status, {id}), QString("已派工"));

        // Settled by type A and fully received: collected.
        BillSession foot(RepairKinds::foot());
        foot.load();
        foot.add();
        foot.setHeader("FClientID", "c1");
        // Only the work line exists on the order, so settlement A takes one line.
        QCOMPARE(TakeOver::takeBillAll(foot, RepairKinds::footSources("A"), id), 1);
        const QString settle = saved(foot, prompt);
        // A saved but unpaid settlement leaves the status as sent.
        QCOMPARE(DM->QueryValue(status, {id}), QString("已派工"));
        // Marking the settlement as fully paid is what turns the status to collected.
        DM->ExecSQL("UPDATE WX_FootMain SET FPayMoney=FAllMoney WHERE FBillID=?", {settle});
        QCOMPARE(DM->QueryValue(status, {id}), QString("已收款"));
    }

    // The dispatch list: only orders with items, the period, the text filters and the status.
    void dispatchListFilters()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession bill(RepairKinds::service());
        bill.load();
        QStringList ids;
        // The same session saves three orders: hours only, hours with a part, and parts only.
        for (const auto& [hours, parts] : QList<QPair<double, double>>{{2, 0}, {1, 1}, {0, 2}}) {
            bill.add();
            fill(bill, hours, parts, 0);
            ids << saved(bill, prompt);
        }
        // Only the second order has a car brand, and only the first has a dispatch row.
        DM->ExecSQL("UPDATE WX_ServiceMain SET FCarBrand='丰田' WHERE FBillID=?", {ids[1]});
        DM->ExecSQL("INSERT INTO WX_SendList(FWXBillID,FWXListID,FListID,FEmployeeID,FAmount) VALUES(?,1,1,'e1',1)", {ids[0]});
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        // listSql fills the parameters it needs into p. Each listed row becomes "billID:status",
        // sorted so the order does not matter.
        auto listed = [&](ServiceSend::ListFilter f) {
            Params p;
            QStringList out;
            for (const QSqlRecord& r : DM->OpenSQL(ServiceSend::listSql(f, &p), p))
                out << r.value("FBillID").toString() + ":" + r.value("FType").toString();
            out.sort();
            return out;
        };
        // The default filter covers today only, the date the orders were saved on.
        ServiceSend::ListFilter all{today, today};
        auto sorted = [](QStringList l) { l.sort(); return l; };
        // The parts-only order is never listed.
        QCOMPARE(listed(all), sorted({ids[0] + ":已派工", ids[1] + ":未派工"}));
        struct Case {
            const char* name;
            std::function<void(ServiceSend::ListFilter&)> set;
            QStringList expected;
        };
        // The brand is matched after trimming, so " 丰 " finds the second order. The owner filter
        // finds both orders of the first member. A lone quote character finds nothing, and the
        // query does not fail.
        const QList<Case> cases = {
            {"not sent", [](auto& f) { f.status = "未派工"; }, {ids[1] + ":未派工"}},
            {"sent", [](auto& f) { f.status = "已派工"; }, {ids[0] + ":已派工"}},
            {"collected", [](auto& f) { f.status = "已收款"; }, {}},
            {"brand", [](auto& f) { f.carBrand = " 丰 "; }, {ids[1] + ":未派工"}},
            {"owner", [](auto& f) { f.clientName = "王"; }, sorted({ids[0] + ":已派工", ids[1] + ":未派工"})},
            {"owner quote", [](auto& f) { f.clientName = "'"; }, {}},
            {"other month", [&](auto& f) { f.from = f.to = today.addMonths(-1); }, {}}};
        for (const Case& c : cases) {
            // Each case starts again from the default filter and changes one thing.
            ServiceSend::ListFilter f = all;
            c.set(f);
            QVERIFY2(listed(f) == c.expected, c.name);
        }
        // An empty start date and a start after the end are reported as errors, and the default
        // filter gives none.
        QCOMPARE(ServiceSend::listError({QDate(), today}), QString("日期段不能为空！"));
        QCOMPARE(ServiceSend::listError({today, today.addDays(-1)}), QString("开始日期不能大于结束日期！"));
        QVERIFY(ServiceSend::listError(all).isEmpty());
        // Dispatching is refused only for collected orders, and sent orders may still be changed.
        QCOMPARE(ServiceSend::dispatchRefusal("已收款"), QString("该单已收款，不允许派工！"));
        QVERIFY(ServiceSend::dispatchRefusal("已派工").isEmpty());
    }

    // Another workstation quotes the same estimate line while this one saves: the save is
    // refused inside its transaction and nothing of it is stored.
    void concurrentQuotingIsRefused()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        BillSession prize(RepairKinds::prize());
        prize.load();
        prize.add();
        fill(prize, 4, 0, 0);
        const QString estimate = saved(prize, prompt);

        // A second connection from the same account set plays the other workstation.
        auto other = set.connect();
        BillKind kind = RepairKinds::service();
        bool quoted = false;
        kind.confirmSave = [&other, &estimate, &quoted](BillSession&) {
            if (quoted) return true;
            quoted = true;
            other->exec("INSERT INTO WX_ServiceMain(FBillID,FBillCode,FBillDate,FClientID) VALUES('W2','W2','2024-01-02','c1')");
            other->exec("INSERT INTO WX_ServiceItem(FBillID,FListID,FGoodsID,FAmount,FType,FPrizeBillID,FPrizeListID)"
                        " VALUES('W2',1,'svc',3,'客付',?,1)",
                        {estimate});
            return true;
        };
        BillSession order(kind);
        order.load();
        order.add();
        order.setHeader("FClientID", "c1");
        // All 4 open hours are taken here, before the other workstation quotes any.
        QCOMPARE(TakeOver::takeBillAll(order, RepairKinds::serviceSources(), estimate), 1);
        prompt.expect("引用数量超过估算单未引用的数量!");
        // Only 4 - 3 = 1 hour is still open, so the save is refused and the session stays in
        // editing.
        QVERIFY(!order.save());
        QVERIFY(order.isEditing());
        // W2 is the only order stored, and the estimate shows its 3 served hours.
        QCOMPARE(value("select count(*) from WX_ServiceMain"), 1.0);
        QCOMPARE(value("select FServerAmount from WX_PrizeItem where FBillID=?", {estimate}), 3.0);
        // Taking only what is open now saves.
        order.lines(Items).setValue(0, "FAmount", 1);
        saved(order, prompt);
        QCOMPARE(value("select FServerAmount from WX_PrizeItem where FBillID=?", {estimate}), 4.0);
        keptEqualRebuild();
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestRepairBills)
#include "tst_repairbills.moc"
