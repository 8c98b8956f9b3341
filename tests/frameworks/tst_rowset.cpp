#include "core/DataModule.h"
#include "frameworks/grid/RowSet.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

class TestRowSet : public QObject {
    Q_OBJECT
private slots:
    // A row the database refuses stays in insert state, nothing is written, and it can be
    // corrected and saved.
    void refusedPostKeepsRow()
    {
        TestAccountSet set;
        DM->ExecSQL("Insert Into Bs_Unit(FUnitID,FChUnitName) Values('1','个')");
        RowSet rows;
        rows.setSql("Select * From Bs_Unit");
        rows.setUpdateTable("Bs_Unit", "FUnitID");
        rows.open();
        const int row = rows.append();
        rows.setValue(row, "FUnitID", "1"); // key taken
        rows.setValue(row, "FChUnitName", "箱");
        QVERIFY(!rows.post());
        QVERIFY(!rows.lastError().isEmpty());
        QCOMPARE(rows.state(), RowSet::Insert);
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(DM->QueryValue("Select count(*) From Bs_Unit"), QStringLiteral("1"));
        rows.setValue(row, "FUnitID", "2");
        QVERIFY(rows.post());
        QCOMPARE(DM->QueryValue("Select FChUnitName From Bs_Unit Where FUnitID='2'"), QStringLiteral("箱"));
    }

    // Edits write by the old key; cancel restores the row; text typed into number columns is
    // stored as numbers, blank as null.
    void editCancelAndTypes()
    {
        TestAccountSet set;
        DM->ExecSQL("Insert Into Sys_Column(FUserID,FWindows,FCaption,FWidth,FVisible) Values('1','frmX','名称',80,1)");
        RowSet rows;
        rows.setSql("Select * From Sys_Column Where FUserID=?", {"1"});
        rows.setUpdateTable("Sys_Column", "FID");
        rows.open();
        QVERIFY(rows.edit(0));
        rows.setValue(0, "FCaption", "改过");
        rows.cancel();
        QCOMPARE(rows.value(0, "FCaption").toString(), QStringLiteral("名称"));
        QCOMPARE(rows.state(), RowSet::Browse);

        QVERIFY(rows.edit(0));
        rows.setValue(0, "FWidth", "120");
        rows.setValue(0, "FVisible", " ");
        QVERIFY2(rows.post(), qPrintable(rows.lastError()));
        const QList<QSqlRecord> r = DM->OpenSQL("Select FWidth,FVisible From Sys_Column");
        QCOMPARE(r.first().value(0).toInt(), 120);
        QVERIFY(r.first().value(1).isNull());
    }
};

QTEST_MAIN(TestRowSet)
#include "tst_rowset.moc"
