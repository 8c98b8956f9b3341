/*
 * Checks the stock ledger procedures on the demo shop against the kept stock in C_StockMain.
 * demoShop() loads the demo data with its opening stock and stock bills, plus one purchase of 7
 * dated today that the date-bound checks rely on. The ledger tests walk Sp_C_StockList rows as a
 * running balance and Sp_C_StockMoney rows as month ends, recomputing each from C_StockMain and
 * from movements selected through StockLedger::sql. The view-filter and low-stock tests call
 * StockViewRules directly.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "database/DemoData.h"
#include "database/Effects.h"
#include "database/StockLedger.h"
#include "database/StockProcedures.h"
#include "purchasing/PurchaseKinds.h"
#include "stock/StockDemo.h"
#include "stock/StockKinds.h"
#include "stock/StockViewRules.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// The stock ledger on the demo shop: the opening balance before a period plus the period's
// movements equal the kept stock, per goods item and per warehouse; the month-end value; the
// date bounds; the filters the views check; the low-stock rule with colours.
class TestStockLedger : public QObject {
    Q_OBJECT

    static QDate today() { return QDate::fromString(DM->GetServerDate(), Qt::ISODate); }

    // The demo shop with its stock bills and one purchase dated today.
    static void demoShop(TestAccountSet& set)
    {
        DemoData::fill(set.db(), QStringLiteral("demo-pw"));
        DM->LoadCompany();
        StockDemo::fillInitialStock();
        BillSession buy(PurchaseKinds::buy());
        buy.load();
        buy.add();
        buy.setHeader("FProviderID", DM->QueryValue("SELECT min(FProviderID) FROM Bs_ProviderInfo"));
        // Takes the lowest goods code among FProperty=1 goods; boundsAndMonths finds the same
        // goods with the same subquery.
        buy.enterCode(0, "商品编号", DM->QueryValue("SELECT min(FGoodsCode) FROM Bs_GoodsInfo WHERE FProperty=1"));
        buy.lines().setValue(0, "FAmount", 7);
        QVERIFY(buy.save());
        StockDemo::fillStockBills();
    }

private slots:
    void movementsAddUpToTheKeptStock()
    {
        TestAccountSet set;
        demoShop(set);
        // The demo bills must include transfers, two loss bills and two stocktaking lines with a
        // difference, so each kind of movement feeds the ledger.
        QVERIFY(DM->QueryValue("SELECT COUNT(*) FROM C_StockMoveMain") != "0");
        QVERIFY(DM->QueryValue("SELECT COUNT(*) FROM C_StockLoseMain") == "2");
        QVERIFY(DM->QueryValue("SELECT COUNT(*) FROM C_StockCheckList WHERE FAmount<>0") == "2");
        QVERIFY(Effects::differences(DM->AdoConn()).isEmpty());

        const QDate from = today().addDays(-60);
        int checked = 0;
        const QList<QSqlRecord> held = DM->OpenSQL(
            "SELECT FGoodsID, FStockID, SUM(FAmount) FROM C_StockMain GROUP BY FGoodsID, FStockID ORDER BY FGoodsID, FStockID");
        for (const QSqlRecord& r : held) {
            // Each goods/warehouse pair is checked once for its own warehouse and once with an
            // empty warehouse; the empty-warehouse run is compared with the goods' total over all
            // warehouses.
            for (const QString& warehouse : {r.value(1).toString(), QString()}) {
                const ProcedureRows rows = Sp_C_StockList(DM->AdoConn(), {from, today(), r.value(0).toString(), warehouse});
                QVERIFY(!rows.rows.isEmpty());
                // The first row is the opening balance, with its amount in column 5. Each later
                // row adds column 3, subtracts column 4, and must show the running result in
                // column 5. The final balance must equal the kept stock.
                QCOMPARE(rows.rows.first().at(0).toString(), QString("期初结存"));
                double running = rows.rows.first().at(5).toDouble();
                for (int i = 1; i < rows.rows.size(); ++i) {
                    running += rows.rows.at(i).at(3).toDouble() - rows.rows.at(i).at(4).toDouble();
                    QCOMPARE(rows.rows.at(i).at(5).toDouble(), running);
                }
                const double kept = warehouse.isEmpty()
                    ? DM->QueryValue("SELECT SUM(FAmount) FROM C_StockMain WHERE FGoodsID=?", {r.value(0)}).toDouble()
                    : r.value(2).toDouble();
                QVERIFY2(qAbs(running - kept) < 1e-6, qPrintable(r.value(0).toString() + " " + warehouse));
            }
            ++checked;
        }
        // More than five pairs must have been walked, so an empty demo cannot pass.
        QVERIFY(checked > 5);

        // The month-end value of this month: the kept stock at the current cost price.
        const ProcedureRows money = Sp_C_StockMoney(DM->AdoConn(), {today(), today(), {}});
        QVERIFY(!money.rows.isEmpty());
        for (const QVariantList& row : money.rows) {
            const QList<QSqlRecord> kept = DM->OpenSQL(
                "SELECT SUM(A.FAmount), SUM(A.FAmount*B.FCostPrice) FROM C_StockMain A JOIN Bs_GoodsInfo B ON B.FGoodsID=A.FGoodsID"
                " WHERE A.FStockID=?",
                {row.at(1)});
            QVERIFY(qAbs(row.at(3).toDouble() - kept.first().value(0).toDouble()) < 1e-6);
            QVERIFY(qAbs(row.at(4).toDouble() - kept.first().value(1).toDouble()) < 1e-4);
        }
    }

    void boundsAndMonths()
    {
        TestAccountSet set;
        demoShop(set);
        // The goods the demo purchase of today bought (by its code).
        const QString goods = DM->QueryValue(
            "SELECT FGoodsID FROM Bs_GoodsInfo WHERE FGoodsCode=(SELECT min(FGoodsCode) FROM Bs_GoodsInfo WHERE FProperty=1)");
        // The purchase dated today counts in a period that ends today, not in one that ends yesterday.
        const auto last = [&](const QDate& to) {
            // Returns the closing balance of a period starting yesterday. Ending today instead of
            // yesterday adds exactly the purchase of 7.
            return Sp_C_StockList(DM->AdoConn(), {today().addDays(-1), to, goods, {}}).rows.last().at(5).toDouble();
        };
        QCOMPARE(last(today()) - last(today().addDays(-1)), 7.0);
        // A period that starts after its end yields no rows, and so do the reversed months below.
        QVERIFY(Sp_C_StockList(DM->AdoConn(), {today(), today().addDays(-1), goods, {}}).rows.isEmpty());
        // Months before the first bill hold nothing; twelve months give a row per month held.
        const ProcedureRows year = Sp_C_StockMoney(DM->AdoConn(), {today().addMonths(-11), today(), {}});
        QVERIFY(!year.rows.isEmpty());
        QCOMPARE(year.rows.last().at(0).toString(), today().toString("yyyy-MM"));
        QVERIFY(Sp_C_StockMoney(DM->AdoConn(), {today(), today().addMonths(-1), {}}).rows.isEmpty());
        // Each month's end: the kept stock less the movements of the later days, line by line.
        QVERIFY(DM->QueryValue("SELECT COUNT(DISTINCT FMonth) FROM C_StockMonth").toInt() > 1);
        int compared = 0;
        for (const QVariantList& row : year.rows) {
            // The first day of the month after the row's month; movements from that day on came
            // after this month ended.
            const QDate next = QDate::fromString(row.at(0).toString() + "-01", "yyyy-MM-dd").addMonths(1);
            Params p;
            // StockLedger::sql calls the callback for each branch. Each call pushes the warehouse
            // and day onto p and returns two placeholders on that branch's own stock and date
            // columns, so the parameters stay in step with the text.
            const QString later = StockLedger::sql([&](const StockLedger::Branch& b) {
                p << row.at(1) << next.toString("yyyy-MM-dd");
                return QString(" AND %1 = ? AND %2 >= ?").arg(b.stock, b.date);
            });
            // Sums the movements of FProperty=1 goods in that warehouse since the next month
            // began; the month end must equal today's kept stock less them.
            const double moved = DM->AdoConn()
                                     .scalar(QString("SELECT COALESCE(SUM(L.FAmount),0) FROM (%1) L JOIN Bs_GoodsInfo G"
                                                     " ON G.FGoodsID=L.FGoodsID AND G.FProperty=1").arg(later), p)
                                     .toDouble();
            const double now = DM->QueryValue("SELECT COALESCE(SUM(FAmount),0) FROM C_StockMain WHERE FStockID=?", {row.at(1)}).toDouble();
            QVERIFY2(qAbs(row.at(3).toDouble() - (now - moved)) < 1e-6, qPrintable(row.at(0).toString() + " " + row.at(2).toString()));
            ++compared;
        }
        QVERIFY(compared > 2);
        const QStringList diff = Effects::differences(DM->AdoConn());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

    void filtersOfTheViews()
    {
        namespace R = StockViewRules;
        // An empty date is reported before missing goods; a start after the end is refused, while
        // equal days pass. monthBound pads the month to two digits, and a month of 0 counts as
        // empty.
        QCOMPARE(R::listFilterError({}, QDate(2024, 1, 1), "g1"), QString("日期段不能为空!"));
        QCOMPARE(R::listFilterError(QDate(2024, 1, 1), QDate(2024, 1, 31), ""), QString("请选择商品！"));
        QCOMPARE(R::listFilterError(QDate(2024, 2, 1), QDate(2024, 1, 31), "g1"), QString("开始日期不能大于结束日期！"));
        QCOMPARE(R::listFilterError(QDate(2024, 1, 31), QDate(2024, 1, 31), "g1"), QString());
        QCOMPARE(R::monthBound(2024, 3), QString("2024-03"));
        QCOMPARE(R::monthBound(2024, 12), QString("2024-12"));
        QCOMPARE(R::moneyFilterError(2024, 3, 2024, 12), QString());
        QCOMPARE(R::moneyFilterError(2024, 0, 2024, 12), QString("月份不能为空!"));
        QCOMPARE(R::moneyFilterError(2024, 5, 2024, 3), QString("开始月份不能大于结束月份!"));
    }

    void lowStockCountsItsOwnColour()
    {
        TestAccountSet set;
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库'),('s2','配件仓')");
        DM->ExecSQL("INSERT INTO Bs_Colour(FColourID,FChColourName) VALUES('red','红'),('blue','蓝')");
        // g1 red, minimum 10; g2 no colour, minimum 3; g3 minimum 0; g4 disabled.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FProperty,FColourID,FLowStock,FEnable) VALUES"
                    " ('g1','0001','车漆',1,'red',10,0),('g2','0002','雨刮',1,NULL,3,0),"
                    " ('g3','0003','蜡',1,NULL,0,0),('g4','0004','旧件',1,NULL,5,1)");
        // g1 red is held 4 + 5 = 9 across both warehouses against its minimum 10, so it is the one
        // row, short by 1; its 50 in blue is not counted. g2, at exactly its minimum 3, is not
        // listed, nor are g3 and g4.
        DM->ExecSQL("INSERT INTO C_StockMain(FGoodsID,FColourID,FStockID,FAmount) VALUES"
                    " ('g1','red','s1',4),('g1','red','s2',5),('g1','blue','s1',50),('g2','','s1',3)");
        const SearchFilter q = StockViewRules::lowStock(DM->AdoConn().dialect(), {});
        const QList<QSqlRecord> rows = DM->OpenSQL(q.sql, q.params);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("FGoodsID").toString(), QString("g1"));
        QCOMPARE(rows.first().value("FStockAmount").toDouble(), 9.0);
        QCOMPARE(rows.first().value("FUnAmount").toDouble(), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestStockLedger)
#include "tst_stockledger.moc"
