/*
 * Tests the in-memory set of a bill's lines against a real table: line money, the blank trailing
 * line and line numbering, display names looked up from other tables, and saving all changes in
 * one batch. Each test makes its own TestAccountSet, then calls prepare() to create T_TestList and
 * add one unit and one goods row. Lines are opened for a bill id and edited in memory. save()
 * sends the changes inside a Database::Transaction, and markSaved() after the commit clears the
 * pending changes.
 */
#include "core/BillLineSet.h"
#include "core/DataModule.h"
#include "core/LineMoney.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

namespace {
// A goods line table of the shape every goods bill uses.
TableDef lineTable()
{
    using namespace col;
    // The primary key is bill id plus line number, so two lines of one bill with the same FListID
    // clash on insert.
    return {"T_TestList",
            {key("FBillID"), integer("FListID"), key("FGoodsID"), key("FUnitID"), key("FColourID"), key("FStockID"),
             real("FAmount"), real("FPrice"), real("FDiscount"), real("FAllMoney"), text("FRemark", 200)},
            {"FBillID", "FListID"},
            {}};
}

// Counts the rows straight from the table rather than through a line set, so the result shows only
// what reached the database.
int stored(const QString& bill)
{
    return DM->QueryValue("SELECT COUNT(*) FROM T_TestList WHERE FBillID=?", {bill}).toInt();
}
} // namespace

class TestBillLineSet : public QObject {
    Q_OBJECT

    void prepare()
    {
        // The table is created in the connection's own SQL dialect, and the unit and goods it
        // refers to are added before any line uses them.
        DM->AdoConn().exec(Schema::instance().createTableSql(lineTable(), DM->AdoConn().dialect()));
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FSpec,FUnitID) VALUES('g1','0001','全合成机油','4L','u1')");
    }

private slots:
    void lineMoney_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<double>("money");
        // Discount is a percentage: 95 gives 10 × 3 × 0.95 = 28.5, while an empty or zero discount
        // leaves price × amount. An empty price gives 0, and the "not rounded" row expects the
        // plain 0.1 × 3 product with no rounding to cents.
        QTest::newRow("no discount") << QVariant(12.5) << QVariant(4) << QVariant() << 50.0;
        QTest::newRow("discount 0 means none") << QVariant(12.5) << QVariant(4) << QVariant(0) << 50.0;
        QTest::newRow("95 per cent") << QVariant(10) << QVariant(3) << QVariant(95) << 28.5;
        QTest::newRow("not rounded") << QVariant(0.1) << QVariant(3) << QVariant() << double(0.1L * 3);
        QTest::newRow("empty price") << QVariant() << QVariant(3) << QVariant() << 0.0;
    }
    void lineMoney()
    {
        QFETCH(QVariant, price);
        QFETCH(QVariant, amount);
        QFETCH(QVariant, discount);
        QFETCH(double, money);
        QCOMPARE(LineMoney(price, amount, discount), money);
    }

    void blankLineAndNumbering()
    {
        TestAccountSet set;
        prepare();
        BillLineSet lines(DM->AdoConn(), lineTable(), "FGoodsID");
        lines.open("B1");
        // ensureBlankLine returns the row of the blank line; the first one takes the bill id B1
        // and line number 1, and a second call finds it again instead of adding one.
        QCOMPARE(lines.ensureBlankLine(), 0);
        QCOMPARE(lines.value(0, "FBillID").toString(), QString("B1"));
        QCOMPARE(lines.value(0, "FListID").toInt(), 1);
        QCOMPARE(lines.ensureBlankLine(), 0); // already there
        lines.setValues(0, {{"FGoodsID", "g1"}, {"FAmount", 1}});
        QCOMPARE(lines.ensureBlankLine(), 1);
        QCOMPARE(lines.value(1, "FListID").toInt(), 2);
        // Removing row 0 moves the blank line numbered 2 up to row 0; once that line is filled,
        // the next blank line gets 2 + 1 = 3.
        lines.removeLine(0);
        // Numbers follow the highest line number, not the position.
        lines.setValue(0, "FGoodsID", "g1");
        QCOMPARE(lines.ensureBlankLine(), 1);
        QCOMPARE(lines.value(1, "FListID").toInt(), 3);
        // Only the empty trailing line is dropped, so the filled line stays.
        lines.removeBlankLine();
        QCOMPARE(lines.lineCount(), 1);
        QVERIFY(!lines.isBlank(0));
    }

    void displayFieldsResolveFromLookups()
    {
        TestAccountSet set;
        prepare();
        BillLineSet lines(DM->AdoConn(), lineTable(), "FGoodsID");
        lines.setDisplayFields(BillLineSet::goodsDisplayFields());
        lines.open("B1");
        lines.appendLine({{"FGoodsID", "g1"}, {"FUnitID", "u1"}});
        QCOMPARE(lines.value(0, "FGoodsName").toString(), QString("全合成机油"));
        QCOMPARE(lines.value(0, "FSpec").toString(), QString("4L"));
        QCOMPARE(lines.value(0, "FChUnitName").toString(), QString("桶"));
        // No stock was set on the line, so its stock name comes back null rather than an empty
        // string.
        QVERIFY(lines.value(0, "FStockName").isNull());
        // The model's data() for the display column gives the same looked-up name as value().
        QCOMPARE(lines.data(lines.index(0, lines.fieldIndex("FGoodsName"))).toString(), QString("全合成机油"));
    }

    void saveSendsTheBatch()
    {
        TestAccountSet set;
        prepare();
        Database& db = DM->AdoConn();
        BillLineSet lines(db, lineTable(), "FGoodsID");
        lines.open("B1");
        // This adds three lines with amounts 1, 2 and 3 at price 10, then a blank line that save()
        // must not write.
        for (int i = 0; i < 3; ++i) lines.appendLine({{"FGoodsID", "g1"}, {"FAmount", i + 1}, {"FPrice", 10}});
        lines.ensureBlankLine();
        QCOMPARE(stored("B1"), 0); // nothing reaches the table before the save
        lines.removeBlankLine();
        {
            Database::Transaction tx(db);
            lines.save();
            tx.commit();
        }
        lines.markSaved(); // stored only once the commit went through
        QCOMPARE(stored("B1"), 3);
        QVERIFY(!lines.hasChanges());

        // Change one, delete one, add one: all in one save.
        lines.setValue(0, "FAmount", 7);
        lines.removeLine(1);
        lines.appendLine({{"FGoodsID", "g1"}, {"FAmount", 9}});
        QVERIFY(lines.hasChanges());
        {
            Database::Transaction tx(db);
            lines.save();
            tx.commit();
        }
        lines.markSaved(); // stored only once the commit went through
        // After the second save the stored numbers are 1 (amount 7), 3 (amount 3) and 4 (the new
        // line, amount 9); number 2 was deleted. The sum is 7 + 3 + 9 = 19.
        BillLineSet again(db, lineTable(), "FGoodsID");
        again.open("B1");
        QCOMPARE(again.lineCount(), 3);
        QCOMPARE(again.value(0, "FAmount").toDouble(), 7.0);
        QCOMPARE(again.value(1, "FListID").toInt(), 3);
        QCOMPARE(again.value(2, "FListID").toInt(), 4);
        QCOMPARE(again.sum("FAmount"), 19.0);
    }

    void failedSaveLeavesTheTableAndTheChanges()
    {
        TestAccountSet set;
        prepare();
        Database& db = DM->AdoConn();
        BillLineSet lines(db, lineTable(), "FGoodsID");
        lines.open("B1");
        lines.appendLine({{"FGoodsID", "g1"}, {"FAmount", 1}});
        // Another workstation took line 1 meanwhile: the insert fails and nothing is written.
        db.exec("INSERT INTO T_TestList(FBillID,FListID,FGoodsID) VALUES('B1',1,'g1')");
        lines.appendLine({{"FGoodsID", "g1"}, {"FAmount", 2}});
        bool failed = false;
        try {
            // save() throws DbError and commit() is never reached; a stored count of 1 shows that
            // only the row inserted directly is in the table.
            Database::Transaction tx(db);
            lines.save();
            tx.commit();
        }
        catch (const DbError&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(stored("B1"), 1);
        QVERIFY(lines.hasChanges());
        // After cancel the set holds one line and no pending changes, the same count as the rows
        // stored for B1.
        lines.cancel();
        QCOMPARE(lines.lineCount(), 1);
        QVERIFY(!lines.hasChanges());
    }
};

QTEST_GUILESS_MAIN(TestBillLineSet)
#include "tst_billlineset.moc"
