// The derived-value engine on a small shop of its own: goods, a stock table, an in-bill
// (header + lines, counted once audited) and an out-bill whose lines name in-lines.
#include "database/Effects.h"
#include "tests/support/TestAccountSet.h"

#include <QMap>
#include <QtTest>
#include <cmath>
#include <thread>

namespace {
using Values = QMap<QString, double>;

// Stock effect of in-lines: each line adds its FAmount to the T_Stock row found by goods, colour
// and warehouse. The warehouse comes from the line, or else from its header. The effect counts
// only audited headers and stock goods, and createTarget lets it insert T_Stock rows that do not
// exist yet.
Effect stockIn()
{
    Effect e;
    e.name = QStringLiteral("tIn");
    e.source = QStringLiteral("T_InList");
    e.header = QStringLiteral("T_InMain");
    e.target = QStringLiteral("T_Stock");
    e.keys = {{"FGoodsID", "S.FGoodsID"}, {"FColourID", "S.FColourID"}, {"FStockID", "COALESCE(S.FStockID, H.FStockID)"}};
    e.targetColumn = QStringLiteral("FAmount");
    e.value = QStringLiteral("S.FAmount");
    e.condition = QStringLiteral("H.FAuditing = 1 AND EXISTS(SELECT 1 FROM T_Goods G WHERE G.FGoodsID = S.FGoodsID AND G.FProperty = 1)");
    e.createTarget = true;
    return e;
}

// Out-lines reuse the stock-in declaration with sign -1, so they subtract. The warehouse comes
// only from the line, and the audit clause is dropped because T_OutMain has no FAuditing column.
// createTarget stays set, which is how a row such as B||W9 at -1 appears.
Effect stockOut()
{
    Effect e = stockIn();
    e.name = QStringLiteral("tOut");
    e.source = QStringLiteral("T_OutList");
    e.header = QStringLiteral("T_OutMain");
    e.keys = {{"FGoodsID", "S.FGoodsID"}, {"FColourID", "S.FColourID"}, {"FStockID", "S.FStockID"}};
    e.sign = -1;
    e.condition = QStringLiteral("EXISTS(SELECT 1 FROM T_Goods G WHERE G.FGoodsID = S.FGoodsID AND G.FProperty = 1)");
    return e;
}

// Each out-line adds its FAmount to FReturnAmount of the in-line it names through FInBillID and
// FInListID. There is no condition and createTarget is not set, so a line naming no in-line
// changes nothing.
Effect returned()
{
    Effect e;
    e.name = QStringLiteral("tRet");
    e.source = QStringLiteral("T_OutList");
    e.header = QStringLiteral("T_OutMain");
    e.target = QStringLiteral("T_InList");
    e.keys = {{"FBillID", "S.FInBillID"}, {"FListID", "S.FInListID"}};
    e.targetColumn = QStringLiteral("FReturnAmount");
    e.value = QStringLiteral("S.FAmount");
    return e;
}

// Average effect: FCostPrice of a goods is the sum of S.FAllMoney over the sum of S.FAmount for
// audited in-lines. For example, lines of 10 for 50 and 10 for 70 give 120 / 20 = 6.
Effect costIn()
{
    Effect e;
    e.name = QStringLiteral("tCostIn");
    e.kind = Effect::Kind::Average;
    e.source = QStringLiteral("T_InList");
    e.header = QStringLiteral("T_InMain");
    e.target = QStringLiteral("T_Goods");
    e.keys = {{"FGoodsID", "S.FGoodsID"}};
    e.targetColumn = QStringLiteral("FCostPrice");
    e.value = QStringLiteral("S.FAllMoney");
    e.weight = QStringLiteral("S.FAmount");
    e.condition = QStringLiteral("H.FAuditing = 1");
    return e;
}

// Out-lines subtract both money and weight, so after the example above a return of 5 for 25 gives
// (120 - 25) / (20 - 5) = 95 / 15. The condition is cleared because out-bills carry no audit flag.
Effect costOut()
{
    Effect e = costIn();
    e.name = QStringLiteral("tCostOut");
    e.source = QStringLiteral("T_OutList");
    e.header = QStringLiteral("T_OutMain");
    e.sign = -1;
    e.condition.clear();
    return e;
}

// The order matters to faultyDeclarationsAreRefused, which edits entry 1 (stock out) and entry 3
// (cost in) by index.
QList<Effect> shopEffects() { return {stockIn(), stockOut(), returned(), costIn(), costOut()}; }
} // namespace

class TestEffects : public QObject {
    Q_OBJECT

private:
    // Created in init and dropped in cleanup, so each test function gets its own account set and
    // tables.
    std::unique_ptr<TestAccountSet> m_set;
    Database& db() { return m_set->db(); }

    void exec(const QString& sql, const Params& p = {}) { db().exec(sql, p); }
    // Colour and warehouse are QVariant so that a test can insert NULL for them.
    void inLine(const QString& bill, int list, const QString& goods, const QVariant& colour, const QVariant& stock,
                double amount, double money = 0)
    {
        exec("INSERT INTO T_InList(FBillID,FListID,FGoodsID,FColourID,FStockID,FAmount,FAllMoney) VALUES(?,?,?,?,?,?,?)",
             {bill, list, goods, colour, stock, amount, money});
    }
    // Colour is always ''. The default null inBill and inList make a line that names no in-line.
    void outLine(const QString& bill, int list, const QString& goods, const QString& stock, double amount,
                 double money = 0, const QVariant& inBill = {}, const QVariant& inList = {})
    {
        exec("INSERT INTO T_OutList(FBillID,FListID,FGoodsID,FColourID,FStockID,FAmount,FAllMoney,FInBillID,FInListID) "
             "VALUES(?,?,?,'',?,?,?,?,?)",
             {bill, list, goods, stock, amount, money, inBill, inList});
    }

    // Every non-zero kept value, named "kind key".
    Values kept()
    {
        // Zero values are left out, so a target row at 0, a NULL and a missing row all read the
        // same. A NULL colour becomes an empty key part, as in "stock A||W1".
        Values v;
        for (const QSqlRecord& r : db().rows("SELECT FGoodsID, FColourID, FStockID, FAmount FROM T_Stock"))
            if (r.value(3).toDouble() != 0)
                v.insert(QStringLiteral("stock %1|%2|%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString()),
                         r.value(3).toDouble());
        for (const QSqlRecord& r : db().rows("SELECT FBillID, FListID, FReturnAmount FROM T_InList"))
            if (r.value(2).toDouble() != 0)
                v.insert(QStringLiteral("ret %1|%2").arg(r.value(0).toString(), r.value(1).toString()), r.value(2).toDouble());
        for (const QSqlRecord& r : db().rows("SELECT FGoodsID, FCostPrice FROM T_Goods"))
            if (r.value(1).toDouble() != 0)
                v.insert(QStringLiteral("cost %1").arg(r.value(0).toString()), r.value(1).toDouble());
        return v;
    }

    // Requires the same keys and each value within 1e-9 × (1 + |a|). This lets quotients such as
    // 95 / 15 computed by the database match those written here.
    static bool same(const Values& a, const Values& b)
    {
        if (a.keys() != b.keys()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (std::abs(it.value() - b.value(it.key())) > 1e-9 * (1 + std::abs(it.value()))) return false;
        return true;
    }

    // Writes key=value with 15 significant digits, for failure messages.
    static QString show(const Values& v)
    {
        QStringList out;
        for (auto it = v.begin(); it != v.end(); ++it) out << it.key() + '=' + QString::number(it.value(), 'g', 15);
        return out.join(QStringLiteral(", "));
    }

    // The kept values equal `expected`, agree with a rebuild, and a rebuild keeps them.
    void expectKept(const Values& expected)
    {
        const Values now = kept();
        QVERIFY2(same(now, expected), qPrintable(QStringLiteral("kept: %1\nwanted: %2").arg(show(now), show(expected))));
        // differences compares the values the triggers kept with a fresh recompute and lists each
        // mismatch. The rebuild that follows rewrites them and must leave them unchanged.
        const QStringList diff = Effects::differences(db(), shopEffects());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
        Effects::rebuild(db(), shopEffects());
        const Values rebuilt = kept();
        QVERIFY2(same(rebuilt, now), qPrintable(QStringLiteral("rebuilt: %1\nkept: %2").arg(show(rebuilt), show(now))));
    }

    // Counts installed objects whose names start with fx. On SQLite these are triggers; on
    // PostgreSQL they are triggers plus functions, because a PostgreSQL trigger calls a separate
    // function.
    int installedTriggerCount()
    {
        return db().dialect().isSQLite()
            ? db().scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'fx%'").toInt()
            : db().scalar("SELECT COUNT(*) FROM pg_trigger WHERE NOT tgisinternal AND tgname LIKE 'fx%'").toInt()
                + db().scalar("SELECT COUNT(*) FROM pg_proc WHERE proname LIKE 'fx%'").toInt();
    }

private slots:
    void init()
    {
        // The account set comes first, since the test tables and triggers are created in its
        // database.
        m_set = std::make_unique<TestAccountSet>(false);
        const QString real = db().dialect().realType();
        exec("CREATE TABLE T_Goods (FGoodsID VARCHAR(20) PRIMARY KEY, FProperty INTEGER DEFAULT 1, "
             "FCostPrice " + real + " DEFAULT 0)");
        // FColourID is part of the key, NOT NULL with default '', so a line with a NULL colour has
        // to land on the '' row.
        exec("CREATE TABLE T_Stock (FGoodsID VARCHAR(20) NOT NULL, FColourID VARCHAR(20) DEFAULT '' NOT NULL, "
             "FStockID VARCHAR(20) NOT NULL, FAmount " + real + " DEFAULT 0, PRIMARY KEY (FGoodsID, FColourID, FStockID))");
        exec("CREATE TABLE T_InMain (FBillID VARCHAR(20) PRIMARY KEY, FStockID VARCHAR(20), FAuditing INTEGER DEFAULT 0)");
        exec("CREATE TABLE T_InList (FBillID VARCHAR(20) NOT NULL, FListID INTEGER NOT NULL, FGoodsID VARCHAR(20), "
             "FColourID VARCHAR(20), FStockID VARCHAR(20), FAmount " + real + ", FAllMoney " + real + ", "
             "FReturnAmount " + real + ", PRIMARY KEY (FBillID, FListID))");
        exec("CREATE TABLE T_OutMain (FBillID VARCHAR(20) PRIMARY KEY, FRemark VARCHAR(200))");
        exec("CREATE TABLE T_OutList (FBillID VARCHAR(20) NOT NULL, FListID INTEGER NOT NULL, FGoodsID VARCHAR(20), "
             "FColourID VARCHAR(20), FStockID VARCHAR(20), FAmount " + real + ", FAllMoney " + real + ", "
             "FInBillID VARCHAR(20), FInListID INTEGER, PRIMARY KEY (FBillID, FListID))");
        // A and B are stock goods; SVC is a service that the stock effects skip.
        exec("INSERT INTO T_Goods(FGoodsID, FProperty) VALUES('A', 1), ('B', 1), ('SVC', 0)");
        // Triggers are installed last, after every table they read or write exists.
        Effects::installTriggers(db(), shopEffects());
    }

    void cleanup() { m_set.reset(); }
    void stockFollowsLinesAndHeaders()
    {
        const QVariant null;
        // An audited in-bill: colour NULL and '' are one key; a line without warehouse takes the header's.
        exec("INSERT INTO T_InMain(FBillID, FStockID, FAuditing) VALUES('I1', 'W1', 1)");
        inLine("I1", 1, "A", null, "W1", 10);
        inLine("I1", 2, "A", "red", "W1", 4);
        inLine("I1", 3, "SVC", null, "W1", 3);
        inLine("I1", 4, "B", "", null, 5);
        inLine("I1", 5, "A", "", "W1", 1);
        // A||W1 = 10 + 1 = 11 because NULL and '' colours share a row. SVC moves nothing, and B's
        // line has no warehouse, so it takes W1 from the header.
        expectKept({{"stock A||W1", 11}, {"stock A|red|W1", 4}, {"stock B||W1", 5}});

        exec("UPDATE T_InList SET FAmount = 12 WHERE FBillID = 'I1' AND FListID = 1");
        exec("UPDATE T_InList SET FColourID = NULL, FStockID = 'W2' WHERE FBillID = 'I1' AND FListID = 2");
        expectKept({{"stock A||W1", 13}, {"stock A||W2", 4}, {"stock B||W1", 5}});

        exec("UPDATE T_InMain SET FStockID = 'W3' WHERE FBillID = 'I1'");
        // Only B follows the header, because it is the one line without its own warehouse.
        expectKept({{"stock A||W1", 13}, {"stock A||W2", 4}, {"stock B||W3", 5}});

        exec("DELETE FROM T_InList WHERE FBillID = 'I1' AND FListID = 5");
        exec("UPDATE T_InList SET FGoodsID = 'SVC' WHERE FBillID = 'I1' AND FListID = 2");
        expectKept({{"stock A||W1", 12}, {"stock B||W3", 5}});

        // The flag decides; an unrelated header change moves nothing.
        exec("UPDATE T_InMain SET FAuditing = 0 WHERE FBillID = 'I1'");
        // While unaudited the bill counts nothing, so every stock row reads 0.
        expectKept({});
        exec("UPDATE T_InMain SET FAuditing = 1 WHERE FBillID = 'I1'");
        exec("UPDATE T_InMain SET FBillID = FBillID WHERE FBillID = 'I1'");
        // Re-auditing restores the values, and the no-op key update leaves them as they are.
        expectKept({{"stock A||W1", 12}, {"stock B||W3", 5}});

        // Out-lines take stock away, services never move it.
        exec("INSERT INTO T_OutMain(FBillID) VALUES('O1')");
        outLine("O1", 1, "A", "W1", 2);
        outLine("O1", 2, "SVC", "W1", 1);
        outLine("O1", 3, "B", "W9", 1);
        // A: 12 - 2 = 10. B has no stock in W9, so its row is created at -1.
        expectKept({{"stock A||W1", 10}, {"stock B||W3", 5}, {"stock B||W9", -1}});

        // Header deleted before its lines, and lines saved before their header.
        exec("DELETE FROM T_InMain WHERE FBillID = 'I1'");
        // Without its header the in-bill no longer counts: A||W1 = 10 - 12 = -2, and B||W3 drops
        // to 0.
        expectKept({{"stock A||W1", -2}, {"stock B||W9", -1}});
        exec("DELETE FROM T_InList WHERE FBillID = 'I1'");
        inLine("I2", 1, "A", null, "W1", 7);
        // I2's line counts nothing until its header exists.
        expectKept({{"stock A||W1", -2}, {"stock B||W9", -1}});
        exec("INSERT INTO T_InMain(FBillID, FStockID, FAuditing) VALUES('I2', 'W1', 1)");
        // Once the header arrives, A||W1 = -2 + 7 = 5.
        expectKept({{"stock A||W1", 5}, {"stock B||W9", -1}});

        // Lines deleted before their header, in one statement.
        exec("DELETE FROM T_OutList WHERE FBillID = 'O1'");
        exec("DELETE FROM T_OutMain WHERE FBillID = 'O1'");
        // The out-bill's 2 of A come back (5 + 2 = 7), and B||W9 returns to 0.
        expectKept({{"stock A||W1", 7}});
    }

    void returnedQuantityFollowsReturnLines()
    {
        exec("INSERT INTO T_InMain(FBillID, FAuditing) VALUES('I1', 1)");
        inLine("I1", 1, "A", "", "W1", 10, 50);
        inLine("I1", 2, "B", "", "W1", 10, 30);
        exec("INSERT INTO T_OutMain(FBillID) VALUES('O1')");
        outLine("O1", 1, "A", "W1", 3, 15, "I1", 1);
        outLine("O1", 2, "A", "W1", 2, 10, "I1", 1);
        expectKept({{"stock A||W1", 5}, {"stock B||W1", 10}, {"cost A", 5}, {"cost B", 3}, {"ret I1|1", 5}});

        exec("UPDATE T_OutList SET FAmount = 4, FAllMoney = 20 WHERE FBillID = 'O1' AND FListID = 2");
        exec("UPDATE T_OutList SET FInListID = 2, FGoodsID = 'B', FAllMoney = 9 WHERE FBillID = 'O1' AND FListID = 1");
        expectKept({{"stock A||W1", 6}, {"stock B||W1", 7}, {"cost A", 5}, {"cost B", 3}, {"ret I1|1", 4}, {"ret I1|2", 3}});

        // Without its header a return line counts nothing; a line naming no in-line is ignored.
        exec("DELETE FROM T_OutMain WHERE FBillID = 'O1'");
        outLine("O1", 3, "A", "W1", 1, 5);
        expectKept({{"stock A||W1", 10}, {"stock B||W1", 10}, {"cost A", 5}, {"cost B", 3}});
        exec("INSERT INTO T_OutMain(FBillID) VALUES('O1')");
        expectKept({{"stock A||W1", 5}, {"stock B||W1", 7}, {"cost A", 5}, {"cost B", 3}, {"ret I1|1", 4}, {"ret I1|2", 3}});
    }

    void costPriceIsTheWeightedAverage()
    {
        // B has no purchases yet, so this directly written cost stays 3.5 until B gets lines.
        exec("UPDATE T_Goods SET FCostPrice = 3.5 WHERE FGoodsID = 'B'");
        exec("INSERT INTO T_InMain(FBillID, FAuditing) VALUES('I1', 1), ('I2', 1)");
        inLine("I1", 1, "A", "", "W1", 10, 50);
        inLine("I2", 1, "A", "", "W1", 10, 70);
        // (50 + 70) / 20 = 6.
        expectKept({{"stock A||W1", 20}, {"cost A", 6}, {"cost B", 3.5}});

        // A return lowers both money and quantity.
        exec("INSERT INTO T_OutMain(FBillID) VALUES('O1')");
        outLine("O1", 1, "A", "W1", 5, 25, "I2", 1);
        expectKept({{"stock A||W1", 15}, {"cost A", 95.0 / 15}, {"cost B", 3.5}, {"ret I2|1", 5}});

        // Editing or deleting an old bill gives what a rebuild gives.
        exec("UPDATE T_InList SET FAllMoney = 80 WHERE FBillID = 'I1'");
        // (80 + 70 - 25) / 15, now that I1's money is 80.
        expectKept({{"stock A||W1", 15}, {"cost A", 125.0 / 15}, {"cost B", 3.5}, {"ret I2|1", 5}});
        exec("UPDATE T_InList SET FGoodsID = 'B' WHERE FBillID = 'I2'");
        expectKept({{"stock A||W1", 5}, {"stock B||W1", 10}, {"cost A", 55.0 / 5}, {"cost B", 7}, {"ret I2|1", 5}});
        exec("DELETE FROM T_InList WHERE FBillID = 'I2'");
        // Deleting I2 removes B's stock and the return, while cost B keeps 7 because B has nothing
        // left to average.
        expectKept({{"stock A||W1", 5}, {"cost A", 55.0 / 5}, {"cost B", 7}});

        // With no quantity left the price stays as it was.
        exec("UPDATE T_InMain SET FAuditing = 0 WHERE FBillID = 'I1'");
        // With I1 unaudited only the return counts for A: stock is -5, and money -25 over weight
        // -5. The price stays 11 instead of taking that quotient.
        expectKept({{"stock A||W1", -5}, {"cost A", 11}, {"cost B", 7}});
        exec("DELETE FROM T_OutMain WHERE FBillID = 'O1'");
        exec("UPDATE T_InMain SET FAuditing = 1 WHERE FBillID = 'I1'");
        // With no out-bill and I1 audited again, A has 10 in stock and cost 80 / 10 = 8.
        expectKept({{"stock A||W1", 10}, {"cost A", 8}, {"cost B", 7}});
    }

    void corruptedValuesAreReportedAndRepaired()
    {
        exec("INSERT INTO T_InMain(FBillID, FStockID, FAuditing) VALUES('I1', 'W1', 1)");
        inLine("I1", 1, "A", QVariant(), "W1", 10, 50);
        inLine("I1", 2, "B", "red", "W1", 5, 10);
        exec("INSERT INTO T_OutMain(FBillID) VALUES('O1')");
        outLine("O1", 1, "A", "W1", 2, 10, "I1", 1);
        // Snapshot of the correct values, compared after the rebuild below.
        const Values good = kept();

        exec("UPDATE T_Stock SET FAmount = 99 WHERE FGoodsID = 'A'");
        exec("DELETE FROM T_Stock WHERE FGoodsID = 'B'");
        exec("UPDATE T_InList SET FReturnAmount = 7 WHERE FListID = 1");
        // A NULL where the recompute gives 0 produces no entry in the list below.
        exec("UPDATE T_InList SET FReturnAmount = NULL WHERE FListID = 2");
        exec("UPDATE T_Goods SET FCostPrice = 1 WHERE FGoodsID = 'A'");
        const QStringList diff = Effects::differences(db(), shopEffects());
        // The list has one entry per mismatch, in the order shown, naming the table, the key and
        // both values. A missing target row is reported with its recomputed value only.
        QCOMPARE(diff, QStringList({
                           QStringLiteral("T_Stock 商品 A 颜色 '' 仓库 W1: FAmount 保存值 99 重算值 8"),
                           QStringLiteral("T_Stock 商品 B 颜色 red 仓库 W1: 缺少该行，FAmount 重算值 5"),
                           QStringLiteral("T_InList 单据 I1 行号 1: FReturnAmount 保存值 7 重算值 2"),
                           QStringLiteral("T_Goods 商品 A: FCostPrice 保存值 1 重算值 5"),
                       }));

        // The rebuild rewrites every kept column, so no differences remain and the snapshot is
        // restored.
        Effects::rebuild(db(), shopEffects());
        QVERIFY(Effects::differences(db(), shopEffects()).isEmpty());
        QVERIFY2(same(kept(), good), qPrintable(show(kept())));
    }

    void installingReplacesTheInstalledSet()
    {
        const int full = installedTriggerCount();
        // Installing the same list again replaces the installed objects rather than adding to
        // them, so the count is unchanged.
        Effects::installTriggers(db(), shopEffects());
        QCOMPARE(installedTriggerCount(), full);
        exec("INSERT INTO T_InMain(FBillID, FAuditing) VALUES('I1', 1)");
        inLine("I1", 1, "A", "", "W1", 10, 50);
        exec("INSERT INTO T_OutMain(FBillID) VALUES('O1')");
        outLine("O1", 1, "A", "W1", 1, 5);
        // Stock 10 - 1 = 9, and cost (50 - 5) / (10 - 1) = 5.
        expectKept({{"stock A||W1", 9}, {"cost A", 5}});

        // Effects left out of the list lose their triggers.
        Effects::installTriggers(db(), {stockIn()});
        QVERIFY(installedTriggerCount() < full);
        outLine("O1", 2, "A", "W1", 1, 5);
        inLine("I1", 2, "A", "", "W1", 1, 50);
        QCOMPARE(kept(), (Values{{"stock A||W1", 10}, {"cost A", 5}}));
        // An empty list removes every installed trigger and function.
        Effects::installTriggers(db(), {});
        QCOMPARE(installedTriggerCount(), 0);
    }

    // Two workstations saving purchases of the same goods at once: the later one must see
    // the earlier one's lines when it recomputes the average.
    void concurrentSavesKeepTheAverage()
    {
        // SQLite allows one writer at a time, so the overlapping writes need PostgreSQL.
        if (!TestAccountSet::onPostgres()) QSKIP("one writer at a time on SQLite");
        exec("INSERT INTO T_InMain(FBillID, FAuditing) VALUES('I1', 1), ('I2', 1)");
        // The first line stays uncommitted inside this transaction while the other connection
        // inserts.
        db().begin();
        inLine("I1", 1, "A", "", "W1", 10, 50);
        // The thread opens its own Database from the same settings, so its insert runs on a
        // separate connection.
        std::thread other([settings = m_set->settings()] {
            Database db2(settings);
            db2.open();
            db2.exec("INSERT INTO T_InList(FBillID,FListID,FGoodsID,FColourID,FStockID,FAmount,FAllMoney) "
                     "VALUES('I2',1,'A','','W1',10,70)");
        });
        // Gives the other connection time to start its insert before this transaction commits.
        QTest::qWait(300);
        db().commit();
        other.join();
        // The cost is 6 = (50 + 70) / 20 only if the second insert counted the first line.
        expectKept({{"stock A||W1", 20}, {"cost A", 6}});
    }

    void faultyDeclarationsAreRefused_data()
    {
        // Each row names one fault by its index, and the switch below applies that fault to the
        // declaration list.
        QTest::addColumn<int>("fault");
        QTest::newRow("名称重复") << 0;
        QTest::newRow("名称无效") << 1;
        QTest::newRow("缺少目标表") << 2;
        QTest::newRow("缺少键列") << 3;
        QTest::newRow("平均值缺少权数") << 4;
        QTest::newRow("同列种类不同") << 5;
        QTest::newRow("同列键列不同") << 6;
        QTest::newRow("无表头引用 H.") << 7;
        QTest::newRow("表达式错误") << 8;
    }

    void faultyDeclarationsAreRefused()
    {
        QFETCH(int, fault);
        QList<Effect> list = shopEffects();
        // Entry 1 is stockOut; case 4 edits entry 3, costIn, instead.
        Effect& e = list[1];
        switch (fault) {
        // "TIN" differs from stockIn's "tIn" only in case, and it must still be refused.
        case 0: e.name = QStringLiteral("TIN"); break;
        case 1: e.name = QStringLiteral("bad-name"); break;
        case 2: e.target = QStringLiteral("T_Nowhere"); break;
        // Points a key at a column T_Stock does not have.
        case 3: e.keys[2].first = QStringLiteral("FNoColumn"); break;
        case 4: list[3].weight.clear(); break;
        // Makes stockOut an average on T_Stock.FAmount, the column stockIn sums.
        case 5: e.kind = Effect::Kind::Average; e.weight = e.value; e.createTarget = false; break;
        // Leaves stockOut with fewer keys than stockIn on the same target column.
        case 6: e.keys.removeLast(); break;
        // The condition reads H. although the effect has no header.
        case 7: e.header.clear(); e.condition = QStringLiteral("H.FAuditing = 1"); break;
        case 8: e.value = QStringLiteral("S.FNoSuchColumn"); break;
        }
        const int before = installedTriggerCount();
        QVERIFY_THROWS_EXCEPTION(DbError, Effects::installTriggers(db(), list));
        // A refused list leaves the installed set exactly as it was.
        QCOMPARE(installedTriggerCount(), before);
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestEffects)
#include "tst_effects.moc"
