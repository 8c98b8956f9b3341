/*
 * Tests the accounts procedures on one hand-built data set around February 2026. prepare inserts
 * it through header, line and payLine, and feb() gives the February query each slot starts from;
 * rowOf, find and money read results by field name. Each slot makes a fresh TestAccountSet,
 * prepares it and compares the procedures' output with figures worked out in the comments. Some
 * slots also check the balances against UnPay's open amounts and expect Effects::differences to
 * report nothing.
 */
#include "database/Effects.h"
#include "database/UnPay.h"
#include "database/accounts/AccountProcedures.h"
#include "tests/support/TestAccountSet.h"

#include <QSqlRecord>
#include <QTest>

// The accounts procedures on a small shop whose figures are worked out by hand below: one
// provider with an opening payable, purchases, a return, an advance and a payment that
// settles a purchase with a discount, part of the opening payable and offsets the advance;
// one member with an opening card balance, a top-up, counter sales, a wholesale sale, a
// repair settlement, a return, an advance receipt and a receipt.
class TestAccountProcedures : public QObject {
    Q_OBJECT

    static void exec(Database& db, const QString& sql, const Params& p = {}) { db.exec(sql, p); }

    // Bill ID and code are the same string, and the make time is 10:00 on the bill date; extraCols
    // must name as many columns as extra holds values.
    static void header(Database& db, const QString& table, const QString& id, const QString& date, const QString& partnerCol,
                       const QString& partner, double money, const QString& extraCols = {}, const Params& extra = {})
    {
        QString cols = QString("FBillID,FBillCode,FBillDate,FMakeTime,FUserName,%1,FAllMoney").arg(partnerCol);
        QString marks = "?,?,?,?,?,?,?";
        if (!extraCols.isEmpty()) {
            cols += "," + extraCols;
            // One mark per extra value, e.g. "FCardMoney,FCashMoney" with {120, 0} gives nine
            // marks in all.
            for (int i = 0; i < extra.size(); ++i) marks += ",?";
        }
        exec(db, QString("INSERT INTO %1(%2) VALUES(%3)").arg(table, cols, marks),
             Params{id, id, date, date + " 10:00:00", "张会计", partner, money} + extra);
    }

    // Every line is goods g1 in unit u1 and warehouse s1 at discount 100, with money amount ×
    // price, e.g. 0.5 × 100 = 50 for R1.
    static void line(Database& db, const QString& table, const QString& bill, int n, double amount, double price)
    {
        exec(db, QString("INSERT INTO %1(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FStockID,FAmount,FPrice,FDiscount,FAllMoney)"
                         " VALUES(?,?,'g1','0001','u1','s1',?,?,100,?)").arg(table),
             {bill, n, amount, price, amount * price});
    }

    static void payLine(Database& db, const QString& table, const QString& ref, const QString& bill, int n,
                        const QString& type, const QString& target, double pay, double discount = 0)
    {
        // Real money is payment less discount, e.g. 300 − 10 = 290; a negative payment offsets an
        // advance.
        exec(db, QString("INSERT INTO %1(FBillID,FListID,FBillType,%2,FPayMent,FDisMoney,FRealMoney) VALUES(?,?,?,?,?,?,?)")
                     .arg(table, ref),
             {bill, n, type, target, pay, discount, pay - discount});
    }

    static void prepare(Database& db)
    {
        exec(db, "INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty) VALUES('g1','0001','全合成机油',"
                 "'u1',1)");
        exec(db, "INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        exec(db, "INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        exec(db, "INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName,FFirstMoney,FPhone) VALUES"
                 "('p1','G001','东方润滑油',1000,'0571-1234'),('p2','G002','安达配件',0,''),('p3','G003','恒通轮胎',0,'')");
        // January, before the period.
        header(db, "B_BuyMain", "B1", "2026-01-05", "FProviderID", "p1", 300);
        line(db, "B_BuyList", "B1", 1, 3, 100);
        header(db, "B_ReturnMain", "R1", "2026-01-25", "FProviderID", "p1", 50);
        line(db, "B_ReturnList", "R1", 1, 0.5, 100);
        // A January advance of 400, which lowers the payable before the period.
        header(db, "B_AccountPay", "A1", "2026-01-20", "FProviderID", "p1", 400, "FPayType", {"预付款"});
        // February, the period; B3 on its last day with a whole-bill discount of 10.
        header(db, "B_BuyMain", "B2", "2026-02-10", "FProviderID", "p1", 500);
        line(db, "B_BuyList", "B2", 1, 2, 200);
        line(db, "B_BuyList", "B2", 2, 1, 100);
        // P1's 500 is 300 for B1 + 600 of the opening payable − 400 offsetting A1.
        header(db, "B_AccountPay", "P1", "2026-02-15", "FProviderID", "p1", 500, "FPayType", {"应付款"});
        payLine(db, "B_AccountPayList", "FBuyBillID", "P1", 1, "采购进货", "B1", 300, 10);
        payLine(db, "B_AccountPayList", "FBuyBillID", "P1", 2, "期初应付", "p1", 600);
        payLine(db, "B_AccountPayList", "FBuyBillID", "P1", 3, "预付款", "A1", -400);
        header(db, "B_BuyMain", "B3", "2026-02-28", "FProviderID", "p1", 200);
        // The line comes to 210 against a header of 200: the 10 is the whole-bill discount.
        line(db, "B_BuyList", "B3", 1, 1, 210);
        // B9 has a header and no lines, so p3's only figure is this 80.
        header(db, "B_BuyMain", "B9", "2026-02-12", "FProviderID", "p3", 80);
        // March, after it.
        header(db, "B_BuyMain", "B4", "2026-03-01", "FProviderID", "p1", 150);

        exec(db, "INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FFirstMoney) VALUES"
                 "('m1','V001','王先生','浙A12345',100),('m2','V002','李女士','浙B54321',0)");
        exec(db, "INSERT INTO S_ClientMoney(FBillID,FBillDate,FMakeTime,FUserName,FClientID,FAllMoney,FCashMoney) VALUES"
                 "('T1','2026-01-10','2026-01-10 09:00:00','收银员','m1',500,500)");
        // Q1 is paid entirely from the card.
        header(db, "S_PosMain", "Q1", "2026-01-12", "FClientID", "m1", 120, "FCardMoney,FCashMoney", {120, 0});
        line(db, "S_PosList", "Q1", 1, 1, 120);
        header(db, "S_AccountPay", "AR1", "2026-02-05", "FClientID", "m1", 200, "FPayType", {"预收款"});
        header(db, "S_SellMain", "S1", "2026-02-08", "FClientID", "m1", 800);
        line(db, "S_SellList", "S1", 1, 4, 200);
        header(db, "WX_FootMain", "F1", "2026-02-09", "FClientID", "m1", 300, "FBillType", {"A"});
        exec(db, "INSERT INTO WX_FootItem(FBillID,FListID,FGoodsID,FGoodsCode,FAmount,FPrice,FAllMoney,FType) VALUES"
                 "('F1',1,'g1','0001',1,300,300,'客付')");
        header(db, "S_ReturnMain", "SR1", "2026-02-12", "FClientID", "m1", 100);
        line(db, "S_ReturnList", "SR1", 1, 0.5, 200);
        // RC1's 600 is 800 for S1 − 200 offsetting AR1, with 20 of discount on S1.
        header(db, "S_AccountPay", "RC1", "2026-02-20", "FClientID", "m1", 600, "FPayType", {"应收款"});
        payLine(db, "S_AccountPayList", "FSellBillID", "RC1", 1, "批发销售", "S1", 800, 20);
        payLine(db, "S_AccountPayList", "FSellBillID", "RC1", 2, "预收款", "AR1", -200);
        // 20 from the card and 40 in cash.
        header(db, "S_PosMain", "Q2", "2026-02-25", "FClientID", "m1", 60, "FCardMoney,FCashMoney", {20, 40});
        line(db, "S_PosList", "Q2", 1, 1, 60);
        exec(db, "INSERT INTO S_TimeMain(FBillID,FBillCode,FBillDate,FMakeTime,FUserName,FClientID,FAllMoney,FPayMoney)"
                 " VALUES('C1','C1','2026-02-26','2026-02-26 11:00:00','收银员','m1',150,150)");
    }

    // 2026 is not a leap year, so the period ends on the 28th; an empty partner asks for all
    // partners and zero asks to drop rows whose figures are all zero.
    static StatQuery feb(const QString& partner = {}, bool zero = false)
    {
        StatQuery q;
        q.from = QDate(2026, 2, 1);
        q.to = QDate(2026, 2, 28);
        q.partnerID = partner;
        q.zero = zero;
        return q;
    }

    static QVariantList rowOf(const ProcedureRows& rows, const QString& field, const QString& value)
    {
        // The first matching row wins; no match gives an empty list.
        for (int r = 0; r < rows.rows.size(); ++r)
            if (rows.value(r, field).toString() == value) return rows.rows.at(r);
        return {};
    }

    static QList<double> money(const ProcedureRows& rows, int r, const QStringList& fields)
    {
        QList<double> out;
        for (const QString& f : fields) out << rows.value(r, f).toDouble();
        return out;
    }

    static int find(const ProcedureRows& rows, const QString& field, const QString& value)
    {
        for (int r = 0; r < rows.rows.size(); ++r)
            if (rows.value(r, field).toString() == value) return r;
        // -1 tells the caller no row matched.
        return -1;
    }

    // Σ open amounts of a partner as the payment pickers list them.
    static double openSum(Database& db, UnPay::Side side, const QString& partner)
    {
        UnPay::Filter f;
        f.partner = partner;
        double sum = 0;
        for (const QSqlRecord& r : UnPay::open(db, side, f, true)) sum += r.value("FUnPayMoney").toDouble();
        return sum;
    }

private slots:
    void providerBalances()
    {
        TestAccountSet set(false);
        prepare(set.db());
        const QStringList f = {"FFirstMoney", "FBuyMoney", "FReturnMoney", "FPayMoney", "FDisMoney", "FRealMoney", "FEndMoney"};
        ProcedureRows rows = sp_B_AccountCollect(set.db(), feb());
        // Opening: 1000 + 300 − 50 − 400 (advance). Period: bought 500 + 200, paid 500 of
        // which 10 discount. End: 850 + 700 − 500.
        const int p1 = find(rows, "FProviderCode", "G001");
        QVERIFY(p1 >= 0);
        QCOMPARE(money(rows, p1, f), (QList<double>{850, 700, 0, 500, 10, 490, 1050}));
        QCOMPARE(money(rows, find(rows, "FProviderCode", "G003"), f), (QList<double>{0, 80, 0, 0, 0, 0, 80}));
        // "全零不显示": the provider without any figure goes, the others stay.
        QVERIFY(find(rows, "FProviderCode", "G002") >= 0);
        rows = sp_B_AccountCollect(set.db(), feb({}, true));
        QCOMPARE(find(rows, "FProviderCode", "G002"), -1);
        // Only G001 and G003 are left.
        QCOMPARE(rows.rows.size(), 2);
        // Opening money without a single bill is a figure: the provider stays, in code order.
        exec(set.db(), "INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName,FFirstMoney) VALUES"
                       "('p4','G000','老客户',70)");
        rows = sp_B_AccountCollect(set.db(), feb({}, true));
        QCOMPARE(rows.rows.size(), 3);
        // The new provider's code G000 sorts before G001, so it is the first row.
        QCOMPARE(rows.value(0, "FProviderCode").toString(), QString("G000"));
        QCOMPARE(money(rows, 0, f), (QList<double>{70, 0, 0, 0, 0, 0, 70}));
        // Removed so the rest of this slot sees the three original providers.
        exec(set.db(), "DELETE FROM Bs_ProviderInfo WHERE FProviderID='p4'");
        // One provider.
        rows = sp_B_AccountCollect(set.db(), feb("p3"));
        QCOMPARE(rows.rows.size(), 1);

        // The summary of payables says the same.
        rows = Sp_AccountPay(set.db(), feb());
        const QVariantList r = rowOf(rows, "FProviderCode", "G001");
        // Read by position: columns 3 to 6 are the money columns, 7 the phone.
        QCOMPARE(r.mid(3, 4), (QVariantList{850.0, 700.0, 500.0, 1050.0}));
        QCOMPARE(r.value(7).toString(), QString("0571-1234"));
    }

    void memberBalances()
    {
        TestAccountSet set(false);
        prepare(set.db());
        const QStringList f = {"FFirstMoney", "FInCardMoney", "FSellMoney", "FReturnMoney", "FPayMoney", "FDisMoney",
                               "FRealMoney", "FEndMoney"};
        // Opening: card 100 + top-up 500 − counter sale 120 paid from the card. Period: sold
        // 800 + 300 + 60 + 150, returned 100, paid 200 (advance) + 600 (receipt) + 40 (cash
        // at the counter) + 150 (count card), 20 of it discount.
        ProcedureRows rows = sp_S_AccountCollect(set.db(), feb());
        // A member's end is opening + top-up − sales + returns + payments: 480 + 0 − 1310 + 100 +
        // 990 = 260.
        QCOMPARE(money(rows, find(rows, "FClientCode", "V001"), f), (QList<double>{480, 0, 1310, 100, 990, 20, 970, 260}));
        QVERIFY(find(rows, "FClientCode", "V002") >= 0);
        QCOMPARE(find(sp_S_AccountCollect(set.db(), feb({}, true)), "FClientCode", "V002"), -1);
    }

    // Bills edited after they were saved: moved to another day or partner, or deleted.
    void balancesFollowEditedBills()
    {
        TestAccountSet set(false);
        Database& db = set.db();
        prepare(db);
        exec(db, "UPDATE B_BuyMain SET FProviderID='p2' WHERE FBillID='B9'");
        exec(db, "UPDATE S_PosMain SET FBillDate='2026-03-02' WHERE FBillID='Q2'");
        exec(db, "UPDATE S_ClientMoney SET FBillDate='2026-02-03' WHERE FBillID='T1'");
        exec(db, "DELETE FROM B_AccountPay WHERE FBillID='A1'");
        const QStringList pf = {"FFirstMoney", "FBuyMoney", "FReturnMoney", "FPayMoney", "FDisMoney", "FRealMoney", "FEndMoney"};
        ProcedureRows rows = sp_B_AccountCollect(db, feb({}, true));
        // With A1 deleted the opening is 1000 + 300 − 50 = 1250 and the end 1250 + 700 − 500 =
        // 1450; B9 now belongs to p2 and G003, left with no figure, is dropped.
        QCOMPARE(money(rows, find(rows, "FProviderCode", "G001"), pf), (QList<double>{1250, 700, 0, 500, 10, 490, 1450}));
        QCOMPARE(money(rows, find(rows, "FProviderCode", "G002"), pf), (QList<double>{0, 80, 0, 0, 0, 0, 80}));
        QCOMPARE(find(rows, "FProviderCode", "G003"), -1);
        // The top-up now falls in the period, the counter sale after it.
        const QStringList mf = {"FFirstMoney", "FInCardMoney", "FSellMoney", "FReturnMoney", "FPayMoney", "FDisMoney",
                                "FRealMoney", "FEndMoney"};
        rows = sp_S_AccountCollect(db, feb());
        // Opening 100 − 120 = −20; Q2's sale of 60 and its 40 cash leave the period, giving 1250
        // sold and 950 paid; end −20 + 500 − 1250 + 100 + 950 = 280.
        QCOMPARE(money(rows, find(rows, "FClientCode", "V001"), mf), (QList<double>{-20, 500, 1250, 100, 950, 20, 930, 280}));
        // After the edits the test expects Effects::differences to report nothing.
        const QStringList diff = Effects::differences(db);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

    // The balance at the end of all days is the card money less the open receivables for a
    // member, and the open payables for a provider: the accounts and the pickers agree.
    void balancesAgreeWithOpenBills()
    {
        TestAccountSet set(false);
        Database& db = set.db();
        prepare(db);
        StatQuery all = feb();
        all.from = QDate(2020, 1, 1);
        all.to = QDate(2099, 12, 31);
        // Over 2020 to 2099 each provider's end balance must equal the sum of its open payables.
        for (const QString& p : {"p1", "p2", "p3"}) {
            all.partnerID = p;
            const ProcedureRows rows = sp_B_AccountCollect(db, all);
            QCOMPARE(rows.value(0, "FEndMoney").toDouble(), openSum(db, UnPay::Side::Purchase, p));
        }
        all.partnerID = "m1";
        const double card = db.scalar("SELECT FCardMoney FROM Bs_ClientInfo WHERE FClientID='m1'").toDouble();
        // 100 opening + 500 top-up − 120 for Q1 − 20 from the card for Q2 = 460.
        QCOMPARE(card, 460.0);
        QCOMPARE(sp_S_AccountCollect(db, all).value(0, "FEndMoney").toDouble(), card - openSum(db, UnPay::Side::Sales, "m1"));

        // Opening + movements = closing, month after month.
        for (int month = 1; month <= 3; ++month) {
            StatQuery q = feb("p1");
            q.from = QDate(2026, month, 1);
            // One day before the next month's first, e.g. 2026-02-01 gives 2026-02-28.
            q.to = q.from.addMonths(1).addDays(-1);
            StatQuery next = q;
            next.from = q.to.addDays(1);
            next.to = next.from.addMonths(1).addDays(-1);
            const ProcedureRows a = sp_B_AccountCollect(db, q), b = sp_B_AccountCollect(db, next);
            QCOMPARE(a.value(0, "FEndMoney").toDouble(), b.value(0, "FFirstMoney").toDouble());
        }
        const QStringList diff = Effects::differences(db);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

    void billsWithWhatIsOpen()
    {
        TestAccountSet set(false);
        Database& db = set.db();
        prepare(db);
        const QStringList f = {"FShouldMoney", "FAlreadyMoney", "FDisMoney", "FNotMoney", "FRealMoney"};
        // "未付": what is open in February, and the opening payable, which has no date.
        ProcedureRows rows = sp_B_BillPay(db, feb());
        QStringList codes;
        for (int r = 0; r < rows.rows.size(); ++r) codes << rows.value(r, "FBillCode").toString();
        // The opening payable comes first and carries the provider code G001 in place of a bill
        // code.
        QCOMPARE(codes, QStringList({"G001", "B2", "B3", "B9"}));
        // Opening 1000, 600 of it paid by P1, 400 still open.
        QCOMPARE(money(rows, 0, f), (QList<double>{1000, 600, 0, 400, 600}));
        QCOMPARE(rows.value(0, "FProviderName").toString(), QString("东方润滑油"));
        // "已付": settled to the cent, with the discount the payment gave.
        StatQuery jan = feb();
        jan.from = QDate(2026, 1, 1);
        jan.zero = true;
        // From January 1 with zero set, the settled bills appear: B1 and the advance A1.
        rows = sp_B_BillPay(db, jan);
        codes.clear();
        for (int r = 0; r < rows.rows.size(); ++r) codes << rows.value(r, "FBillCode").toString();
        QCOMPARE(codes, QStringList({"B1", "A1"}));
        // B1: 300 owed, settled with 10 of discount, so 290 paid.
        QCOMPARE(money(rows, 0, f), (QList<double>{300, 300, 10, 0, 290}));
        QCOMPARE(money(rows, 1, f), (QList<double>{-400, -400, 0, 0, -400}));
        // Provider filters are contains-matches, bound: a quote or "%" finds nothing.
        StatQuery named = feb();
        named.search << StatCondition::contains("C", "FProviderName", "恒通");
        QCOMPARE(sp_B_BillPay(db, named).rows.size(), 1);
        for (const QString& hostile : {"'", "%' OR '1'='1", "100%"}) {
            named.search = {StatCondition::contains("C", "FProviderName", hostile)};
            QCOMPARE(sp_B_BillPay(db, named).rows.size(), 0);
        }
        // Members: the settlement and the return are open; the sale is received.
        rows = sp_S_BillRecive(db, feb());
        codes.clear();
        for (int r = 0; r < rows.rows.size(); ++r) codes << rows.value(r, "FBillCode").toString();
        // S1 is fully received and does not appear as open.
        QCOMPARE(codes, QStringList({"F1", "SR1"}));
        QCOMPARE(rows.value(0, "FCarNum").toString(), QString("浙A12345"));
        StatQuery settled = feb();
        settled.zero = true;
        // "A123" matches inside the car number 浙A12345; with zero set the settled S1 appears.
        settled.search << StatCondition::contains("C", "FCarNum", "A123");
        rows = sp_S_BillRecive(db, settled);
        QCOMPARE(find(rows, "FBillCode", "S1") >= 0, true);
        QCOMPARE(money(rows, find(rows, "FBillCode", "S1"), f), (QList<double>{800, 800, 20, 0, 780}));
        // Only declared columns may be searched.
        named.search = {StatCondition::contains("C", "FPassWork", "x")};
        // A column outside the declared ones makes the procedure throw DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, sp_B_BillPay(db, named));
    }

    void accountLines()
    {
        TestAccountSet set(false);
        Database& db = set.db();
        prepare(db);
        QCOMPARE(sp_B_AccountList(db, feb()).rows.size(), 0); // no provider, no rows
        ProcedureRows rows = sp_B_AccountList(db, feb("p1"));
        QStringList seen;
        for (int r = 0; r < rows.rows.size(); ++r)
            seen << QString("%1 %2 %3 %4 %5")
                        .arg(rows.value(r, "FBillType").toString(), rows.value(r, "FBillCode").toString(),
                             QString::number(rows.value(r, "FAllMoney").toDouble()),
                             QString::number(rows.value(r, "FPayMoney").toDouble()),
                             QString::number(rows.value(r, "FSumMoney").toDouble()));
        // The running sum goes 850 + 400 = 1250, + 100 = 1350, − 500 = 850, + 210 = 1060, − 10 =
        // 1050; each bill line is its own row and the opening row has no code.
        QCOMPARE(seen, QStringList({"期初  0 0 850", "采购进货 B2 400 0 1250", "采购进货 B2 100 0 1350",
                                    "付款单 P1 0 500 850", "采购进货 B3 210 0 1060", "采购进货 B3 -10 0 1050"}));
        QCOMPARE(rows.value(1, "FGoodsName").toString(), QString("全合成机油"));
        QCOMPARE(rows.value(1, "FStockName").toString(), QString("主仓库"));
        // The whole-bill discount is a row of its own, named "整单折扣".
        QCOMPARE(rows.value(5, "FGoodsName").toString(), QString("整单折扣"));

        // The member's account ends where its balance does.
        rows = sp_S_AccountList(db, feb("m1"));
        // Opens and closes on the same 480 and 260 as memberBalances.
        QCOMPARE(rows.value(0, "FSumMoney").toDouble(), 480.0);
        QCOMPARE(rows.value(rows.rows.size() - 1, "FSumMoney").toDouble(), 260.0);
        const int ret = find(rows, "FBillCode", "SR1");
        // A return shows negative money and quantity.
        QCOMPARE(rows.value(ret, "FAllMoney").toDouble(), -100.0);
        QCOMPARE(rows.value(ret, "FAmount").toDouble(), -0.5);

        // The payables detail by bill.
        rows = Sp_AccountPayList(db, feb("p1"));
        seen.clear();
        for (int r = 0; r < rows.rows.size(); ++r)
            seen << QString("%1 %2 %3 %4")
                        .arg(rows.value(r, "FBillType").toString(), QString::number(rows.value(r, "FThisShoundMoney").toDouble()),
                             QString::number(rows.value(r, "FThisPayMoney").toDouble()),
                             QString::number(rows.value(r, "FLastShoundMoney").toDouble()));
        // One row per bill: B2 500 gives 1350, P1 pays 500 back to 850, and B3 counts at 200, net
        // of its discount, giving 1050.
        QCOMPARE(seen, QStringList({"期初 0 0 850", "采购进货 500 0 1350", "付款单 0 500 850", "采购进货 200 0 1050"}));
        QCOMPARE(Sp_AccountPayList(db, feb()).rows.size(), 0);
    }
};

// Runs the private slots as tests without a GUI application.
QTEST_GUILESS_MAIN(TestAccountProcedures)
#include "tst_accountprocedures.moc"
