// The shop's own kept values on a real account set: which columns the database keeps, the
// opening cost of goods without purchases, and a stock effect that takes a condition.
#include "database/Effects.h"
#include "tests/support/TestAccountSet.h"

#include <QtTest>

class TestKeptValues : public QObject {
    Q_OBJECT

    std::unique_ptr<TestAccountSet> m_set;
    Database& db() { return m_set->db(); }
    void exec(const QString& sql, const Params& p = {}) { db().exec(sql, p); }
    double value(const QString& sql, const Params& p = {}) { return db().scalar(sql, p).toDouble(); }
    double cost(const QString& goods) { return value("SELECT FCostPrice FROM Bs_GoodsInfo WHERE FGoodsID=?", {goods}); }
    void buy(const QString& bill, const QString& goods, double amount, double money, const QString& remark = {})
    {
        exec("INSERT INTO B_BuyMain(FBillID,FBillCode,FRemark) VALUES(?,?,?)", {bill, bill, remark});
        exec("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FColourID,FStockID,FAmount,FAllMoney) VALUES(?,1,?,'','s1',?,?)",
             {bill, goods, amount, money});
    }
    void agreesWithRebuild(const QList<Effect>& effects = Effects::all())
    {
        const QStringList diff = Effects::differences(db(), effects);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

private slots:
    void init() { m_set = std::make_unique<TestAccountSet>(false); }
    void cleanup() { m_set.reset(); }

    void keptColumnsComeFromTheEffects()
    {
        QCOMPARE(Effects::keptColumns("Bs_GoodsInfo"), QStringList{"FCostPrice"});
        QCOMPARE(Effects::keptColumns("bs_clientinfo"), QStringList({"FCardMoney", "FAllMark", "FSellMoney", "FSellTime"}));
        QCOMPARE(Effects::keptColumns("C_STOCKMAIN"), QStringList{"FAmount"});
        QCOMPARE(Effects::keptColumns("B_BuyList"), QStringList{"FReturnAmount"});
        QVERIFY(Effects::keptColumns("Bs_Unit").isEmpty());
    }

    // The cost price is the opening cost while no purchase counts, the purchases' weighted
    // average once one does, and the opening cost again when nothing purchased is left.
    void openingCostUntilTheFirstPurchase()
    {
        exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FProperty,FInitCostPrice) VALUES('g1','0001','机油',1,8)");
        QCOMPARE(cost("g1"), 8.0);
        exec("UPDATE Bs_GoodsInfo SET FInitCostPrice=9 WHERE FGoodsID='g1'");
        QCOMPARE(cost("g1"), 9.0);
        agreesWithRebuild();

        buy("B1", "g1", 10, 50);
        QCOMPARE(cost("g1"), 5.0);
        // A typed opening cost no longer counts once purchases do.
        exec("UPDATE Bs_GoodsInfo SET FInitCostPrice=20 WHERE FGoodsID='g1'");
        QCOMPARE(cost("g1"), 5.0);
        agreesWithRebuild();

        exec("DELETE FROM B_BuyList WHERE FBillID='B1'");
        QCOMPARE(cost("g1"), 20.0);
        agreesWithRebuild();

        // A rebuild repairs a cost written behind the database's back, with or without purchases.
        buy("B2", "g1", 4, 30);
        exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FProperty,FInitCostPrice) VALUES('g2','0002','蜡',1,3)");
        exec("UPDATE Bs_GoodsInfo SET FCostPrice=1 WHERE FGoodsID IN ('g1','g2')");
        QCOMPARE(Effects::differences(db()).size(), 2);
        Effects::rebuild(db());
        QCOMPARE(cost("g1"), 7.5);
        QCOMPARE(cost("g2"), 3.0);
        agreesWithRebuild();
    }

    // Rows written straight into the table (imports, demo data) with a cost price and no
    // opening cost take that cost as their opening cost.
    void insertedCostBecomesTheOpeningCost()
    {
        exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FProperty,FCostPrice) VALUES('g3','0003','滤芯',1,12.5)");
        QCOMPARE(cost("g3"), 12.5);
        QCOMPARE(value("SELECT FInitCostPrice FROM Bs_GoodsInfo WHERE FGoodsID='g3'"), 12.5);
        agreesWithRebuild();
    }

    // A stock effect built with a condition moves stock only for the rows that meet it
    // (and only for stock goods), also when the condition's header column changes later.
    void stockEffectTakesACondition()
    {
        QList<Effect> effects;
        for (const Effect& e : Effects::all())
            if (e.name != QLatin1String("buy_stock")) effects << e;
        effects << Effects::stockMove("buy_counted", "B_BuyList", "B_BuyMain", 1, "H.FRemark = '入库'");
        Effects::installTriggers(db(), effects);
        exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FProperty) VALUES('g1','0001','机油',1),('sv','0002','洗车',0)");
        auto stock = [this](const QString& goods) {
            return value("SELECT COALESCE(SUM(FAmount),0) FROM C_StockMain WHERE FGoodsID=?", {goods});
        };
        buy("B1", "g1", 5, 50, "入库");
        buy("B2", "g1", 7, 70, "待定");
        buy("B3", "sv", 2, 20, "入库");
        QCOMPARE(stock("g1"), 5.0);
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM C_StockMain WHERE FGoodsID='sv'").toInt(), 0);
        exec("UPDATE B_BuyMain SET FRemark='入库' WHERE FBillID='B2'");
        QCOMPARE(stock("g1"), 12.0);
        exec("UPDATE B_BuyMain SET FRemark=NULL WHERE FBillID='B1'");
        QCOMPARE(stock("g1"), 7.0);
        agreesWithRebuild(effects);
    }

    // A kept value is derived from bills only: an effect reading another effect's target
    // column, through its source, its header or another table, is refused at install.
    void readingAnotherKeptValueIsRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("condition");
        QTest::newRow("source row") << "S.FReturnAmount" << QString();
        QTest::newRow("header row") << "S.FAmount" << "H.FPayMoney > 0 AND H.FAllMoney > 0";
        QTest::newRow("other table") << "S.FAmount"
                                     << "EXISTS(SELECT 1 FROM Bs_GoodsInfo G WHERE G.FGoodsID=S.FGoodsID AND G.FCostPrice > 0)";
        QTest::newRow("key") << "S.FAmount" << "S.FListID IN (SELECT L.FListID FROM B_BuyList L WHERE L.FReturnAmount > 0)";
    }

    void readingAnotherKeptValueIsRefused()
    {
        QFETCH(QString, value);
        QFETCH(QString, condition);
        QList<Effect> effects = Effects::all();
        Effect paid;
        paid.name = "buy_paid";
        paid.source = "B_BuyList";
        paid.header = "B_BuyMain";
        paid.target = "B_BuyMain";
        paid.keys = {{"FBillID", "S.FBillID"}};
        paid.targetColumn = "FPayMoney";
        paid.value = value;
        paid.condition = condition;
        effects << paid;
        QVERIFY_THROWS_EXCEPTION(DbError, Effects::installTriggers(db(), effects));
        // The same effect reading only bill columns is accepted.
        effects.last().value = "S.FAllMoney";
        effects.last().condition.clear();
        Effects::installTriggers(db(), effects);
    }
};

QTEST_GUILESS_MAIN(TestKeptValues)
#include "tst_keptvalues.moc"
