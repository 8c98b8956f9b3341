/*
 * Seeds a fresh account set with a fixed ledger of bills and checks each statistics procedure's
 * rows against figures worked out by hand from that ledger. The bills are dated relative to today.
 * initTestCase inserts the reference data and the bills of the period `from`..`to`, plus one
 * purchase a day before it and one a day after, and requires Effects::differences to be empty.
 * Each slot builds a StatQuery with query(), calls one procedure, finds rows by a code or name
 * with rowWhere and compares numeric fields. The slots only read, so they need initTestCase to
 * have run but not any order among themselves.
 */
#include "database/Effects.h"
#include "database/statistics/StatisticsProcedures.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>
#include <cmath>

// The statistics procedures against counts made by hand on a small shop: purchases with a
// return, sales with a return, a front-counter sale, a repair order with two settlement
// types and its dispatch, a settlement, payments and receipts, a top-up, stock bills; bills
// on both ends of the period and just outside it.
class TestStatisticsProcedures : public QObject {
    Q_OBJECT

    QDate from, to;
    // Owns the test database; db() forwards to it, so it is only usable between initTestCase and
    // cleanupTestCase.
    std::unique_ptr<TestAccountSet> m_set;
    Database& db() { return m_set->db(); }
    // ISO date `offset` days after `from`; a negative offset lands before the period, as day(-1)
    // does for B0.
    QString day(int offset) const { return from.addDays(offset).toString(Qt::ISODate); }

    // Inserts a bill header whose code equals its ID, made at 10:00 on its date. partnerColumn is
    // spliced into the SQL text and the values are bound. The user defaults to 张三, which the
    // per-user purchase figure of 75 relies on.
    void header(const char* table, const QString& id, const QString& date, const QString& partnerColumn,
                const QString& partner, double all, const QString& user = "张三")
    {
        db().exec(QStringLiteral("INSERT INTO %1(FBillID,FBillCode,FBillDate,FMakeTime,FUserName,%2,FAllMoney) VALUES(?,?,?,?,?,?,?)")
                      .arg(table, partnerColumn),
                  {id, id, date, date + " 10:00:00", user, partner, all});
    }
    // Inserts one line on unit u1 with no colour, its money computed here as amount × price, e.g.
    // 10 × 5 = 50 for B1's first line. The default negative cost leaves FCostPrice out of both the
    // column list and the bound values, so purchase lines carry no cost while sale lines do.
    void line(const char* table, const QString& id, int n, const QString& goods, double amount, double price,
              double cost = -1, const QString& stock = "s1")
    {
        // Any cost of 0 or more counts as given; only a negative one omits the column.
        const bool withCost = cost >= 0;
        db().exec(QStringLiteral("INSERT INTO %1(FBillID,FListID,FGoodsID,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney%2)"
                                 " VALUES(?,?,?,'u1','',?,?,?,?%3)")
                      .arg(table, withCost ? ",FCostPrice" : "", withCost ? ",?" : ""),
                  withCost ? Params{id, n, goods, stock, amount, price, amount * price, cost}
                           : Params{id, n, goods, stock, amount, price, amount * price});
    }

    // Reads a field of a row as a double, for comparison against the hand-computed figures.
    static double num(const ProcedureRows& r, int row, const char* field) { return r.value(row, field).toDouble(); }
    // Returns the first row whose field equals `value` as text, or -1 when none does.
    static int rowWhere(const ProcedureRows& r, const char* field, const QString& value)
    {
        for (int i = 0; i < r.rows.size(); ++i)
            if (r.value(i, field).toString() == value) return i;
        return -1;
    }
    // Builds a query over the fixed period with no search conditions by default. `sign` picks the
    // grouping each procedure returns; its meaning differs per procedure, and the overview and
    // counter-sale calls pass it empty.
    StatQuery query(const QString& sign, const QList<StatCondition>& search = {}) const { return {from, to, sign, search, {}}; }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<TestAccountSet>(false);
        // The period runs from 20 to 10 days before today, so every bill lies in the past and a
        // period ending in the future (as in the stock test) takes in B9 as well.
        const QDate today = QDate::currentDate();
        from = today.addDays(-20);
        to = today.addDays(-10);
        db().exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
        db().exec("INSERT INTO Bs_Colour(FColourID,FChColourName) VALUES('k1','黑')");
        db().exec("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName) VALUES('t1','01','机油'),('t2','02','工时')");
        db().exec("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s1','主仓',1),('s2','副仓',0)");
        // g1 and g2 carry a cost price of 5 and 10. v1 has property 0 and zero cost and is the
        // item the repair order uses.
        const char* goods = "INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FSpec,FTypeID,FUnitID,FProperty,FCostPrice,FInitCostPrice)"
                            " VALUES(?,?,?,?,?,'u1',?,?,?)";
        db().exec(goods, {"g1", "01", "机油", "5W-30", "t1", 1, 5.0, 5.0});
        db().exec(goods, {"g2", "101", "滤芯", "A_1", "t1", 1, 10.0, 10.0});
        db().exec(goods, {"v1", "W01", "更换机油", "", "t2", 0, 0.0, 0.0});
        // p2's name holds a quote (doubled in the SQL literal) and a percent sign, and c2's name
        // holds an underscore, so the filter test can search for characters that are special in
        // SQL text and LIKE patterns.
        db().exec("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p1','P01','东风配件'),('p2','P02','O''Neil 100%')");
        db().exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID) VALUES('c1','C01','王五','1'),('c2','C02','李_四','1')");
        db().exec("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e1','E01','赵师傅'),('e2','E02','钱师傅')");

        // Purchases: on the first and last day, a return, and one each side outside the period.
        header("B_BuyMain", "B1", day(0), "FProviderID", "p1", 90);
        // B1's lines total 10×5 + 4×10 = 90, matching its header.
        line("B_BuyList", "B1", 1, "g1", 10, 5);
        line("B_BuyList", "B1", 2, "g2", 4, 10);
        // B2 lies on the last day and is made by 李四, giving the second user row of 12.
        header("B_BuyMain", "B2", to.toString(Qt::ISODate), "FProviderID", "p2", 12, "李四");
        line("B_BuyList", "B2", 1, "g1", 2, 6);
        header("B_ReturnMain", "BR1", day(3), "FProviderID", "p1", 15);
        line("B_ReturnList", "BR1", 1, "g1", 3, 5);
        // B0 and B9 lie one day outside each end. B0's 100 g1 becomes the opening stock, and B9's
        // 10 must be left out of every figure for the period.
        header("B_BuyMain", "B0", day(-1), "FProviderID", "p1", 500);
        line("B_BuyList", "B0", 1, "g1", 100, 5);
        header("B_BuyMain", "B9", to.addDays(1).toString(Qt::ISODate), "FProviderID", "p1", 50);
        line("B_BuyList", "B9", 1, "g1", 10, 5);

        // Sales: wholesale with a return, a front-counter sale; cost at sale kept on the lines.
        header("S_SellMain", "S1", day(1), "FClientID", "c1", 40);
        // Each sale line keeps the cost at sale: S1 costs 2×5 = 10, and its return SR1 takes back
        // 5.
        line("S_SellList", "S1", 1, "g1", 2, 20, 5);
        header("S_ReturnMain", "SR1", day(2), "FClientID", "c1", 20);
        line("S_ReturnList", "SR1", 1, "g1", 1, 20, 5);
        header("S_PosMain", "PS1", day(2), "FClientID", "c2", 30);
        // PS1 is paid 10 by card and 25 in cash under bank 001 with 5 in FZeroMoney. The overview
        // expects card 10 and cash 20 (25 − 5), while PS2's cash 8 under bank 002 shows up as
        // other money 8.
        db().exec("UPDATE S_PosMain SET FCardMoney=10, FCashMoney=25, FZeroMoney=5, FBankID='001', FStockID='s1' WHERE FBillID='PS1'");
        line("S_PosList", "PS1", 1, "g2", 1, 30, 10);
        header("S_PosMain", "PS2", day(3), "FClientID", "c1", 8);
        db().exec("UPDATE S_PosMain SET FCashMoney=8, FBankID='002' WHERE FBillID='PS2'");
        line("S_PosList", "PS2", 1, "g2", 1, 8, 10);

        // A repair order: an item paid by the member, a part under warranty, a charge; its dispatch.
        db().exec("INSERT INTO WX_ServiceMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FCarNum,FJSMan,FAllMoney)"
                  " VALUES('W1','W1',?,?,'c1','京A12345','张三',125)",
                  {day(4), day(4) + " 09:00:00"});
        // The item is 2 × 50 = 100 paid by 客付, the part is one g2 at 15 under 三包 with cost 10, and
        // the charge is 10: together 125, the order's total.
        db().exec("INSERT INTO WX_ServiceItem(FBillID,FListID,FGoodsID,FUnitID,FColourID,FAmount,FPrice,FAllMoney,FType)"
                  " VALUES('W1',1,'v1','u1','',2,50,100,'客付')");
        db().exec("INSERT INTO WX_ServiceGoods(FBillID,FListID,FGoodsID,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney,FCostPrice,FType)"
                  " VALUES('W1',1,'g2','u1','','s1',1,15,15,10,'三包')");
        db().exec("INSERT INTO WX_ServiceCharge(FBillID,FListID,FChargeID,FAllMoney) VALUES('W1',1,'x1',10)");
        // Two dispatch lines on item 1, 1.5 for 30 to e1 and 0.5 for 10 to e2, which the overview
        // counts as 2 dispatches worth 40.
        db().exec("INSERT INTO WX_SendList(FWXBillID,FWXListID,FListID,FEmployeeID,FAmount,FAllMoney)"
                  " VALUES('W1',1,1,'e1',1.5,30),('W1',1,2,'e2',0.5,10)");
        // F1 settles the order for 125 on day 5, which dailyTakings reports as FFootMoney in row
        // 5.
        db().exec("INSERT INTO WX_FootMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FAllMoney,FBillType)"
                  " VALUES('F1','F1',?,?,'c1',125,'A')",
                  {day(5), day(5) + " 09:00:00"});

        // A payment of 50 with 5 discount on B1, a prepayment; a receipt of 20 on S1; a top-up.
        db().exec("INSERT INTO B_AccountPay(FBillID,FBillCode,FBillDate,FProviderID,FPayType,FAllMoney) VALUES"
                  " ('P1','P1',?,'p1','应付款',50),('P2','P2',?,'p1','预付款',100)",
                  {day(6), day(6)});
        // P1 pays 50 on B1 as 45 real plus 5 discount, so the unpaid purchases are 90 − 50 + 12 −
        // 15 = 37.
        db().exec("INSERT INTO B_AccountPayList(FBillID,FListID,FBillType,FBuyBillID,FPayMent,FDisMoney,FRealMoney)"
                  " VALUES('P1',1,'采购进货','B1',50,5,45)");
        db().exec("INSERT INTO S_AccountPay(FBillID,FBillCode,FBillDate,FClientID,FPayType,FAllMoney) VALUES('R1','R1',?,'c1','应收款',20)",
                  {day(6)});
        db().exec("INSERT INTO S_AccountPayList(FBillID,FListID,FBillType,FSellBillID,FPayMent,FDisMoney,FRealMoney)"
                  " VALUES('R1',1,'批发销售','S1',20,0,20)");
        // Top-ups of 200 under bank 001 and 100 under bank 002; the overview expects 300 in card
        // money, 200 in cash and 100 as other.
        db().exec("INSERT INTO S_ClientMoney(FBillID,FBillDate,FClientID,FBankID,FAllMoney,FCashMoney,FZeroMoney)"
                  " VALUES('M1',?,'c1','001',200,200,0),('M2',?,'c2','002',100,100,0)",
                  {day(7), day(7)});
        // The expense is timed 08:00 inside the period. The income is timed 23:59:59 on the last
        // day and must still count.
        db().exec("INSERT INTO Bs_OtherOut(FPayOutID,FDate,FItemName,FItemMoney) VALUES('O1',?,'房租',3000)", {day(8) + " 08:00:00"});
        db().exec("INSERT INTO Bs_OtherIn(FIncludeID,FDate,FItemName,FItemMoney) VALUES('I1',?,'废品',60)", {to.toString(Qt::ISODate) + " 23:59:59"});

        // A loss of 1 g1 and a transfer of 2 g1 to the second warehouse.
        db().exec("INSERT INTO C_StockLoseMain(FBillID,FBillCode,FBillDate,FType) VALUES('L1','L1',?,'报损')", {day(8)});
        db().exec("INSERT INTO C_StockLoseList(FBillID,FListID,FGoodsID,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                  " VALUES('L1',1,'g1','u1','','s1',1,5,5)");
        // The transfer reuses the ID M1 in its own tables, apart from the top-up M1.
        db().exec("INSERT INTO C_StockMoveMain(FBillID,FBillCode,FBillDate,FOutStockID,FInStockID) VALUES('M1','M1',?,'s1','s2')", {day(9)});
        db().exec("INSERT INTO C_StockMoveList(FBillID,FListID,FGoodsID,FUnitID,FColourID,FOutStockID,FInStockID,FAmount)"
                  " VALUES('M1',1,'g1','u1','','s1','s2',2)");
        // Checked once all bills are in, so a difference fails setup before any slot compares
        // figures.
        QVERIFY(Effects::differences(db()).isEmpty());
    }

    void cleanupTestCase() { m_set.reset(); }

    void purchasesNetOfReturnsWithinThePeriodByDay()
    {
        // Sign 1 groups by provider: P01 nets B1's 90 against the return's 15, and B0 and B9 fall
        // outside the period.
        const ProcedureRows providers = sp_B_BuyCollect(db(), query("1"));
        QCOMPARE(providers.rows.size(), 2);
        QCOMPARE(num(providers, rowWhere(providers, "FProviderCode", "P01"), "FAllMoney"), 90.0 - 15.0);
        QCOMPARE(num(providers, rowWhere(providers, "FProviderCode", "P02"), "FAllMoney"), 12.0);

        // Sign 2 groups by the maker: 张三 made B1 and BR1, so 90 − 15 = 75.
        const ProcedureRows users = sp_B_BuyCollect(db(), query("2"));
        QCOMPARE(num(users, rowWhere(users, "FUserName", "张三"), "FAllMoney"), 75.0);
        QCOMPARE(num(users, rowWhere(users, "FUserName", "李四"), "FAllMoney"), 12.0);

        // Sign 3 groups by goods. g1's price is money over amount, (50 + 12 − 15) / 9 = 47/9.
        const ProcedureRows goods = sp_B_BuyCollect(db(), query("3"));
        const int g1 = rowWhere(goods, "FGoodsCode", "01");
        QCOMPARE(num(goods, g1, "FAmount"), 10.0 + 2 - 3);
        QCOMPARE(num(goods, g1, "FAllMoney"), 50.0 + 12 - 15);
        QCOMPARE(num(goods, g1, "FPrice"), 47.0 / 9);

        // Sign 4 lists lines: B1's two, BR1's one and B2's one. Returns are negative, and the
        // lines run in date order, from B1 first to B2 last.
        const ProcedureRows lines = sp_B_BuyCollect(db(), query("4"));
        QCOMPARE(lines.rows.size(), 4);
        const int ret = rowWhere(lines, "FBillType", "采购退货");
        QCOMPARE(num(lines, ret, "FAmount"), -3.0);
        QCOMPARE(num(lines, ret, "FAllMoney"), -15.0);
        QCOMPARE(lines.value(0, "FBillCode").toString(), QString("B1"));
        QCOMPARE(lines.value(3, "FBillCode").toString(), QString("B2"));

        // A one-day period on either end.
        StatQuery first = query("1");
        // A period of just the first day keeps only p1's B1; one of just the last day starts with
        // B2.
        first.to = from;
        QCOMPARE(sp_B_BuyCollect(db(), first).rows.size(), 1);
        StatQuery last = query("4");
        last.from = to;
        QCOMPARE(sp_B_BuyCollect(db(), last).value(0, "FBillCode").toString(), QString("B2"));
    }

    void salesCountCounterAndWholesaleWithCostAtSale()
    {
        // C01 has S1's 40, less SR1's 20, plus PS2's 8 = 28. Its cost is 10 − 5 + 10 = 15, with
        // PS2's g2 costing 10.
        const ProcedureRows members = sp_S_SellCollect(db(), query("1"));
        const int c1 = rowWhere(members, "FClientCode", "C01");
        QCOMPARE(num(members, c1, "FAllMoney"), 40.0 - 20 + 8);
        QCOMPARE(num(members, c1, "FCostMoney"), 2 * 5.0 - 5 + 10);
        QCOMPARE(num(members, rowWhere(members, "FClientCode", "C02"), "FAllMoney"), 30.0);

        const ProcedureRows goods = sp_S_SellCollect(db(), query("3"));
        // g2 sold 30 + 8 = 38 at cost 20, and g1 nets only 40 − 20 = 20, so g2 ranks first.
        QCOMPARE(goods.value(0, "FGoodsCode").toString(), QString("101")); // the ranking: largest money first
        QCOMPARE(num(goods, 0, "FAllMoney"), 38.0);
        QCOMPARE(num(goods, 0, "FGainMoney"), 38.0 - 20);

        // A condition on alias A's bill type keeps two of the four sale lines.
        const ProcedureRows lines = sp_S_SellCollect(db(), query("4", {StatCondition::contains("A", "FBillType", "批发")}));
        QCOMPARE(lines.rows.size(), 2);

        // The counter-sale summary, with an empty sign, gives one row covering PS1 and PS2: amount
        // 2, money 30 + 8.
        const ProcedureRows pos = sp_S_PosCollect(db(), query({}));
        QCOMPARE(pos.rows.size(), 1);
        QCOMPARE(num(pos, 0, "FAmount"), 2.0);
        QCOMPARE(num(pos, 0, "FAllMoney"), 38.0);
    }

    void repairLinesBySettlementTypeAndDispatch()
    {
        // Sign 1 gives the repair items, sign 4 the parts; the part row also carries the warehouse
        // name and the order's car number.
        const ProcedureRows items = sp_WX_ServiceCollect(db(), query("1"));
        QCOMPARE(items.rows.size(), 1);
        QCOMPARE(items.value(0, "FAccountType").toString(), QString("客付"));
        QCOMPARE(num(items, 0, "FAmount"), 2.0);
        QCOMPARE(num(items, 0, "FAllMoney"), 100.0);
        const ProcedureRows parts = sp_WX_ServiceCollect(db(), query("4"));
        QCOMPARE(parts.rows.size(), 1);
        QCOMPARE(parts.value(0, "FAccountType").toString(), QString("三包"));
        QCOMPARE(parts.value(0, "FStockName").toString(), QString("主仓"));
        QCOMPARE(parts.value(0, "FCarNum").toString(), QString("京A12345"));

        // One row per worker, from the dispatch lines; FSendNum counts that worker's dispatch
        // lines, so e2 has 1.
        const ProcedureRows workers = sp_WX_ServiceSendCollect(db(), query("1"));
        QCOMPARE(workers.rows.size(), 2);
        QCOMPARE(num(workers, rowWhere(workers, "FEmployeeCode", "E01"), "FAmount"), 1.5);
        QCOMPARE(num(workers, rowWhere(workers, "FEmployeeCode", "E01"), "FAllMoney"), 30.0);
        QCOMPARE(num(workers, rowWhere(workers, "FEmployeeCode", "E02"), "FSendNum"), 1.0);
        // A condition on alias H's employee ID with sign 2 narrows to e2's one dispatched item,
        // named after v1.
        const ProcedureRows one = sp_WX_ServiceSendCollect(db(), query("2", {StatCondition::equals("H", "FEmployeeID", "e2")}));
        QCOMPARE(one.rows.size(), 1);
        QCOMPARE(one.value(0, "FGoodsName").toString(), QString("更换机油"));
    }

    // Patterns are bound: a quote is searched for, "%" and "_" keep their meaning, a backslash
    // is literal; only declared alias.columns are taken.
    void filtersAreBoundPatterns()
    {
        QCOMPARE(sp_B_BuyCollect(db(), query("1", {StatCondition::contains("B", "FProviderName", "O'Neil")})).rows.size(), 1);
        QCOMPARE(sp_B_BuyCollect(db(), query("1", {StatCondition::contains("B", "FProviderName", "100%")})).rows.size(), 1);
        QCOMPARE(sp_B_BuyCollect(db(), query("1", {StatCondition::contains("B", "FProviderName", "东%件")})).rows.size(), 1);
        // None of the names holds a backslash, so a match here would mean the backslash escaped
        // the pattern.
        QCOMPARE(sp_B_BuyCollect(db(), query("1", {StatCondition::contains("B", "FProviderName", "\\")})).rows.size(), 0);
        QCOMPARE(sp_S_SellCollect(db(), query("1", {StatCondition::contains("B", "FClientName", "李_")})).rows.size(), 1);
        // A code "01" as a pattern also finds "101"; handed over exactly it does not.
        QCOMPARE(sp_B_BuyCollect(db(), query("3", {StatCondition::contains("C", "FGoodsCode", "01")})).rows.size(), 2);
        QCOMPARE(sp_B_BuyCollect(db(), query("3", {StatCondition::equals("C", "FGoodsCode", "01")})).rows.size(), 1);
        // Column text carrying SQL and an alias that is not declared must both throw DbError
        // instead of running.
        QVERIFY_THROWS_EXCEPTION(DbError, sp_B_BuyCollect(db(), query("1", {StatCondition::contains("B", "FProviderName) OR (1", "x")})));
        QVERIFY_THROWS_EXCEPTION(DbError, sp_B_BuyCollect(db(), query("1", {StatCondition::contains("Z", "FName", "x")})));
    }

    void stockSummaryBalances()
    {
        // Sign 1 gives one row per goods item with its opening, in, out and closing amounts.
        const ProcedureRows rows = Sp_C_StockCollect(db(), query("1"));
        const int g1 = rowWhere(rows, "FGoodsCode", "01");
        QVERIFY(g1 >= 0);
        // Before: B0 100. In the period: +10 +2 −3 −2 +1 −1 (loss) and the transfer both ways.
        QCOMPARE(num(rows, g1, "FFirstAmount"), 100.0);
        // In: B1 10, B2 2, the sale return 1 and the transfer in 2. Out: the purchase return 3, S1
        // 2, the loss 1 and the transfer out 2.
        QCOMPARE(num(rows, g1, "FInAmount"), 10.0 + 2 + 1 + 2);
        QCOMPARE(num(rows, g1, "FOutAmount"), 3.0 + 2 + 1 + 2);
        // Every row must balance, opening + in − out = closing.
        for (int r = 0; r < rows.rows.size(); ++r)
            QCOMPARE(num(rows, r, "FFirstAmount") + num(rows, r, "FInAmount") - num(rows, r, "FOutAmount"), num(rows, r, "FEndAmount"));

        // Ending today or later, the closing stock is the kept stock, in all warehouses or one.
        for (const QString& stock : {QString(), QString("s2")}) {
            StatQuery now = query("1");
            // Ending 30 days ahead takes in B9 too, and the closing stock must equal the
            // C_StockMain sum for the goods item, over all warehouses or for s2 alone.
            now.to = QDate::currentDate().addDays(30);
            now.stockID = stock;
            const ProcedureRows r = Sp_C_StockCollect(db(), now);
            for (int i = 0; i < r.rows.size(); ++i) {
                const QString kept = stock.isEmpty()
                    ? "SELECT COALESCE(SUM(FAmount),0) FROM C_StockMain WHERE FGoodsID=?"
                    : "SELECT COALESCE(SUM(FAmount),0) FROM C_StockMain WHERE FGoodsID=? AND FStockID='s2'";
                QCOMPARE(num(r, i, "FEndAmount"), db().scalar(kept, {r.value(i, "FGoodsID")}).toDouble());
            }
        }

        // The lines: a heading with the opening stock, then each movement with the stock after it.
        const ProcedureRows lines = Sp_C_StockCollect(db(), query("2", {StatCondition::equals("A", "FGoodsID", "g1")}));
        QCOMPARE(lines.value(0, "FBillType").toString(), QString());
        QCOMPARE(num(lines, 0, "FStockAmount"), 100.0);
        QCOMPARE(num(lines, lines.rows.size() - 1, "FStockAmount"), num(rows, g1, "FEndAmount"));
        QCOMPARE(lines.rows.size(), 1 + 8);
    }

    void overviewFigures()
    {
        // The overview, with an empty sign, gives one row of figures for the whole period.
        const ProcedureRows b = sp_S_Business(db(), query({}));
        QCOMPARE(b.rows.size(), 1);
        auto f = [&](const char* field) { return num(b, 0, field); };
        QCOMPARE(f("FWXBillNum"), 1.0);
        QCOMPARE(f("FWXMoney"), 125.0);
        QCOMPARE(f("FWXItemAmount"), 2.0);
        QCOMPARE(f("FWXGoodsMoney"), 15.0);
        QCOMPARE(f("FWXChargeMoney"), 10.0);
        QCOMPARE(f("FPGNum"), 2.0);
        QCOMPARE(f("FPGMoney"), 40.0);
        QCOMPARE(f("FBuyBillNum"), 2.0);
        // Purchased amount is B1's 14 plus B2's 2, and money is 90 + 12. B0 and B9 stay out.
        QCOMPARE(f("FBuyAmount"), 16.0);
        QCOMPARE(f("FBuyMoney"), 102.0);
        QCOMPARE(f("FBReturnMoney"), 15.0);
        // Sales bills are S1, PS1 and PS2, with money 40 + 30 + 8 = 78.
        QCOMPARE(f("FSellBillNum"), 3.0);
        QCOMPARE(f("FSellMoney"), 78.0);
        QCOMPARE(f("FSReturnAmount"), 1.0);
        QCOMPARE(f("FMoveBillNum"), 1.0);
        QCOMPARE(f("FMoveInAmount"), 2.0);
        QCOMPARE(f("FMoveOutAmount"), 2.0);
        QCOMPARE(f("FLoseBillNum"), 1.0);
        QCOMPARE(f("FLoseAmount"), 1.0);
        QCOMPARE(f("FLoseMoney"), 5.0);
        QCOMPARE(f("FSpillBillNum"), 0.0);
        // All kept stock less B9's 10, the only stock bill after the period.
        const double stockAtEnd = db().scalar("SELECT SUM(FAmount) FROM C_StockMain").toDouble() - 10; // B9 came later
        QCOMPARE(f("FStockAmount"), stockAtEnd);
        QCOMPARE(f("FBAllMoney"), 90.0 + 12 - 15);
        QCOMPARE(f("FBPayMoney"), 45.0);
        QCOMPARE(f("FBDisMoney"), 5.0);
        QCOMPARE(f("FBUnMoney"), 90.0 - 50 + 12 - 15);
        QCOMPARE(f("FYPayMoney"), 100.0);
        QCOMPARE(f("FBPayBillNum"), 2.0);
        QCOMPARE(f("FSAllMoney"), 40.0 - 20 + 125);
        QCOMPARE(f("FSPayMoney"), 20.0);
        // Sales 40 − 20 plus the repair settlement 125, less the 20 received.
        QCOMPARE(f("FSUnMoney"), 40.0 - 20 - 20 + 125);
        QCOMPARE(f("FSCardMoney"), 10.0);
        QCOMPARE(f("FSCashMoney"), 20.0);
        QCOMPARE(f("FSOtherMoney"), 8.0);
        QCOMPARE(f("FCardInMoney"), 300.0);
        QCOMPARE(f("FCashInMoney"), 200.0);
        QCOMPARE(f("FOtherInMoney"), 100.0);
        QCOMPARE(f("FOtherIn"), 60.0);
        QCOMPARE(f("FOtherOut"), 3000.0);
        // Net sales are 78 less the 20 returned, 58. Cost is S1's 10, PS1's and PS2's 10 each,
        // less 5 returned, 25. The margin is therefore 100 × 33 / 58 percent.
        const double net = 78.0 - 20, cost = 10.0 + 10 + 10 - 5;
        QCOMPARE(f("FCostMoney"), cost);
        QCOMPARE(f("FGainMoney"), net - cost);
        QCOMPARE(f("FGainDiscount"), 100 * (net - cost) / net);

        // A period without sales: the margin is 0, not a division by zero.
        StatQuery empty = query({});
        // A single day 100 days back has no bills at all.
        empty.from = empty.to = from.addDays(-100);
        QCOMPARE(num(sp_S_Business(db(), empty), 0, "FGainDiscount"), 0.0);

        const ProcedureRows days = dailyTakings(db(), query({}));
        // One row per day, both ends included: 11 rows. Row 2 holds PS1's 30 and SR1's −20.
        QCOMPARE(days.rows.size(), int(from.daysTo(to)) + 1);
        QCOMPARE(num(days, 2, "FPosMoney"), 30.0);
        QCOMPARE(num(days, 2, "FSellMoney"), -20.0);
        QCOMPARE(num(days, 5, "FFootMoney"), 125.0);
    }
};

QTEST_GUILESS_MAIN(TestStatisticsProcedures)
#include "tst_statisticsprocedures.moc"
