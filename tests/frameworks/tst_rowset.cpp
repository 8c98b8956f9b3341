#include "core/DataModule.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"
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

    // Two workstations: the goods list at this one holds a goods row while the other one saves
    // a purchase (the database moves the kept cost price) and changes the specification.
    // Saving a new name here writes the name only: both changes made meanwhile stay.
    void concurrentEditKeepsOtherChanges()
    {
        TestAccountSet set;
        DM->ExecSQL("Insert Into Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FSpec,FProperty,FInitCostPrice) "
                    "Values('g1','0001','机油','4L',1,8)");
        ListWindowDef def;
        def.table = "Bs_GoodsInfo";
        def.keyField = "FGoodsID";
        def.sql = "Select * From Bs_GoodsInfo";
        RowSet rows;
        ListTable table(def, rows);
        table.load();
        QVERIFY(table.beginEdit(0));
        QCOMPARE(rows.value(0, "FCostPrice").toDouble(), 8.0);

        auto other = set.connect();
        other->exec("Insert Into B_BuyMain(FBillID,FBillCode) Values('B1','B1')");
        other->exec("Insert Into B_BuyList(FBillID,FListID,FGoodsID,FColourID,FStockID,FAmount,FAllMoney) "
                    "Values('B1',1,'g1','','s1',10,50)");
        other->exec("Update Bs_GoodsInfo Set FSpec='5L' Where FGoodsID='g1'");

        rows.setValue(0, "FGoodsName", "全合成机油");
        QCOMPARE(table.save(EditDialogDef{}), ListTable::SaveResult::Saved);
        const QSqlRecord r = DM->OpenSQL("Select FGoodsName,FSpec,FCostPrice From Bs_GoodsInfo Where FGoodsID='g1'").first();
        QCOMPARE(r.value(0).toString(), QStringLiteral("全合成机油"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("5L"));
        QCOMPARE(r.value(2).toDouble(), 5.0);

        // A kept column changed in the row (a stale or typed value) is never written.
        QVERIFY(table.beginEdit(0));
        rows.setValue(0, "FCostPrice", 99);
        QCOMPARE(table.save(EditDialogDef{}), ListTable::SaveResult::Saved);
        QCOMPARE(DM->QueryValue("Select FCostPrice From Bs_GoodsInfo Where FGoodsID='g1'").toDouble(), 5.0);
    }

    // A new row made through a list window holds the schema's defaults (a member level's
    // discount is 100); a new row without them leaves the other columns to the database.
    void newRowsTakeTheSchemaDefaults()
    {
        TestAccountSet set;
        ListWindowDef def;
        def.table = "Bs_ClientType";
        def.keyField = "FTypeID";
        def.sql = "Select * From Bs_ClientType";
        RowSet rows;
        ListTable table(def, rows);
        table.load();
        const int row = table.beginAdd();
        QVERIFY(row >= 0);
        QCOMPARE(rows.value(row, "FDiscount").toDouble(), 100.0);
        rows.setValue(row, "FTypeName", "金卡");
        QCOMPARE(table.save(EditDialogDef{}), ListTable::SaveResult::Saved);

        const int plain = rows.append();
        rows.setValue(plain, "FTypeID", "x9");
        rows.setValue(plain, "FTypeName", "银卡");
        QVERIFY2(rows.post(), qPrintable(rows.lastError()));
        const QList<QSqlRecord> r = DM->OpenSQL("Select FDiscount,FIsPF From Bs_ClientType Where FTypeName In ('金卡','银卡')");
        QCOMPARE(r.size(), 2);
        for (const QSqlRecord& x : r) {
            QCOMPARE(x.value(0).toDouble(), 100.0);
            QCOMPARE(x.value(1).toInt(), 1);
        }
    }

    // A paged set reads its rows page by page in the statement's order, with ties broken by
    // the key: no row is read twice or skipped, also after a row is deleted between pages.
    // Its totals cover the unread rows (one aggregate), and so do a grid's footers.
    void pagesAndTotals()
    {
        TestAccountSet set;
        double all = 0;
        {
            Database::Transaction tx(DM->AdoConn());
            for (int i = 1; i <= 25; ++i) {
                DM->ExecSQL("Insert Into Sys_Column(FUserID,FWindows,FCaption,FWidth,FVisible) Values('1','frmX',?,?,1)",
                            {QString("c%1").arg(i, 2, 10, QChar('0')), i % 4});
                all += i % 4;
            }
            tx.commit();
        }
        const QString sql = "Select FID,FCaption,FWidth From Sys_Column Where FWindows=?";
        const QString order = "Order By FWidth desc,FCaption";
        QStringList expected;
        for (const QSqlRecord& r : DM->OpenSQL(sql + " " + order, {"frmX"})) expected << r.value(1).toString();

        RowSet rows;
        rows.setSql(sql, {"frmX"});
        rows.setOrderBy(order);
        rows.setFetchSize(10);
        rows.open();
        QCOMPARE(rows.rowCount(), 10);
        QVERIFY(rows.canFetchMore());
        const RowSet::Totals t = rows.totals({"FWidth", "FNoSuchField"});
        QCOMPARE(t.rows, 25);
        QCOMPARE(t.sums.at(0).toDouble(), all);
        QVERIFY(t.sums.at(1).isNull());

        DataGrid grid;
        grid.setColumns({GridColumn("FCaption", "名称", 80).countFooter(), GridColumn("FWidth", "宽度", 60).sumFooter()});
        grid.setSourceModel(&rows);
        QCOMPARE(grid.gridModel()->footerValue(0).toInt(), 25);
        QCOMPARE(grid.gridModel()->footerValue(1).toDouble(), all);
        QCOMPARE(rows.rowCount(), 10); // the footers read no rows

        // A row deleted here: the next page starts where the database now has it.
        rows.setUpdateTable("Sys_Column", "FID");
        QCOMPARE(rows.value(3, "FCaption").toString(), expected.at(3));
        QVERIFY(rows.remove(3));
        expected.removeAt(3);
        rows.fetchMore();
        QCOMPARE(rows.rowCount(), 19);
        // A row saved elsewhere ahead of the read ones moves the rest on by one: the row
        // that comes again is left out.
        DM->ExecSQL("Insert Into Sys_Column(FUserID,FWindows,FCaption,FWidth,FVisible) Values('1','frmX','c00',9,1)");
        rows.fetchAll(); // the rest at once
        QVERIFY(!rows.canFetchMore());
        QStringList read;
        for (int r = 0; r < rows.rowCount(); ++r) read << rows.value(r, "FCaption").toString();
        QCOMPARE(read, expected);
        QCOMPARE(grid.gridModel()->footerValue(0).toInt(), 24);
    }
};

QTEST_MAIN(TestRowSet)
#include "tst_rowset.moc"
