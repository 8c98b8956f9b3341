/*
 * Tests DataGrid over RowSet and QSqlQueryModel sources: display formats, the three-state title
 * sort, footers, frozen columns, row colours, and per-user column settings stored in Sys_Column.
 * shown reads the grid's display text in view order, and goodsColumns supplies a shared layout
 * with lookup, computed, blob and footer columns. Tests that open the column setup dialog queue a
 * ModalScript step before triggering it, so the modal TfrmColumn is driven while the trigger call
 * runs.
 */
#include "core/DataModule.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/grid/TfrmColumn.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QHeaderView>
#include <QTest>
#include <QScrollBar>

namespace {

// Names as the grid shows them, top to bottom.
QStringList shown(const DataGrid& g, int col)
{
    QStringList out;
    // displayText goes through the grid model, so lookups, formats and the current sort order all
    // apply; r is a view row, not a source row.
    for (int r = 0; r < g.rowCount(); ++r) out << g.gridModel()->displayText(r, col);
    return out;
}

QList<GridColumn> goodsColumns()
{
    // Column indexes used by the tests: 0 name, 1 amount, 2 unit, 3 money, 4 picture, 5 code.
    return {GridColumn("FName", "名称", 80).footer("当前记录数:"),
            GridColumn("FAmount", "数量", 60).right().fmt(fmt::quantity).sumFooter(),
            GridColumn("FChUnitName", "单位", 50).lookupIn("qryUnit", "FUnitID"),
            GridColumn("FMoney", "金额", 80).fmt(fmt::money).sumFooter().computed([](const QAbstractItemModel& m, int row) {
                // Reads model column 1, which is FAmount in the RowSets used here, so money is
                // twice the amount: 1000 and 234.5 give 2000 and 469, which sum to 2469.
                return m.index(row, 1).data().toDouble() * 2;
            }),
            GridColumn("FPicture", "图片", 40).blobField(),
            GridColumn("FCode", "编号", 60).countFooter()};
}

} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void displayFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << fmt::money << 1234567.891 << QStringLiteral("1,234,567.89元");
        QTest::newRow("money negative") << fmt::money << -1234.5 << QStringLiteral("-1,234.50元");
        QTest::newRow("money zero") << fmt::money << 0.0 << QStringLiteral("0.00元");
        // count rounds to a whole number: 12.6 shows as 13.
        QTest::newRow("count") << fmt::count << 12.6 << QStringLiteral("13");
        QTest::newRow("quantity whole") << fmt::quantity << 1500.0 << QStringLiteral("1,500");
        QTest::newRow("quantity part") << fmt::quantity << 2.5 << QStringLiteral("2.5");
        // At most two decimals, with trailing zeros dropped; -0.125 rounds to -0.13.
        QTest::newRow("quantity negative") << fmt::quantity << -0.125 << QStringLiteral("-0.13");
        // rate takes the value as already in percent: 95 shows as 95%.
        QTest::newRow("rate in percent") << fmt::rate << 95.0 << QStringLiteral("95%");
    }
    void displayFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DisplayFormat::apply(pattern, value), text);
    }

    // Three clicks: ascending, descending, source order; other markers stay; lookups sort
    // by key, computed and blob columns do not sort.
    void sortCycle()
    {
        TestAccountSet set;
        // Unit keys ordered against their names: sorting the unit column follows the key.
        DM->ExecSQL("Insert Into Bs_Unit(FUnitID,FChUnitName) Values('1','箱'),('2','个'),('3','瓶')");
        RowSet rows;
        rows.setRows({"FName", "FAmount", "FUnitID", "FPicture", "FCode"},
                     {{"乙", 2.0, "3", QByteArray("b"), "B"}, {"甲", 10.0, "1", QByteArray("a"), "A"},
                      {"丙", QVariant(), "2", QByteArray("c"), "C"}, {"丁", 1.5, "2", QByteArray("d"), "D"}});
        DataGrid g;
        g.setColumns(goodsColumns());
        g.setSourceModel(&rows);
        const QStringList source = {"乙", "甲", "丙", "丁"};

        g.sortByTitle(1);
        QCOMPARE(g.marker(1), SortMarker::Ascending);
        QCOMPARE(shown(g, 0), QStringList({"丙", "丁", "乙", "甲"})); // null amount first
        g.sortByTitle(1);
        QCOMPARE(g.marker(1), SortMarker::Descending);
        QCOMPARE(shown(g, 0), QStringList({"甲", "乙", "丁", "丙"}));
        g.sortByTitle(1);
        QCOMPARE(g.marker(1), SortMarker::None);
        QCOMPARE(shown(g, 0), source);

        // Re-sorting amount first shows below that sorting another column leaves this column's
        // marker in place.
        g.sortByTitle(1);
        g.sortByTitle(2); // by FUnitID: 1,2,2,3 (ties in source order)
        QCOMPARE(shown(g, 2), QStringList({"箱", "个", "个", "瓶"}));
        QCOMPARE(shown(g, 0), QStringList({"甲", "丙", "丁", "乙"}));
        QCOMPARE(g.marker(1), SortMarker::Ascending); // untouched

        const QStringList before = shown(g, 0);
        // Column 3 is computed and column 4 is a blob: a click sets no marker and does not reorder
        // rows.
        for (int col : {3, 4}) {
            g.sortByTitle(col);
            QCOMPARE(g.marker(col), SortMarker::None);
            QCOMPARE(shown(g, 0), before);
        }

        // Text sorts in Chinese collation (pinyin): bing, ding, jia, yi.
        g.sortByTitle(0);
        QCOMPARE(shown(g, 0), QStringList({"丙", "丁", "甲", "乙"}));

        // The cursor stays on its row across a sort; rows added while sorted follow.
        g.setCurrentSourceRow(1);
        // A second click sorts names descending (乙, 甲, 丁, 丙); the current record 甲 is followed by
        // its source row.
        g.sortByTitle(0);
        QCOMPARE(g.currentSourceRow(), 1);
        rows.append();
        QCOMPARE(g.rowCount(), 5);
        // The appended record sits last, at view row 4, instead of being placed by the sort.
        QCOMPARE(g.gridModel()->sourceRow(4), 4);
        rows.cancel();
        QCOMPARE(g.rowCount(), 4);
        // Cancelling the unsaved row leaves the four rows in descending name order again.
        QCOMPARE(shown(g, 0), QStringList({"乙", "甲", "丁", "丙"}));
    }

    void footersFollowChanges()
    {
        TestAccountSet set;
        RowSet rows;
        rows.setRows({"FName", "FAmount", "FUnitID", "FPicture", "FCode"}, {{"甲", 1000.0, {}, {}, "A"}, {"乙", 234.5, {}, {}, "B"}});
        DataGrid g;
        g.setColumns(goodsColumns());
        g.setSourceModel(&rows);
        QCOMPARE(g.footerText(0), QStringLiteral("当前记录数:"));
        // 1000 + 234.5 = 1234.5 in the quantity format.
        QCOMPARE(g.footerText(1), QStringLiteral("1,234.5"));
        QCOMPARE(g.footerText(3), QStringLiteral("2,469.00元")); // computed columns sum too
        QCOMPARE(g.footerText(5), QStringLiteral("2"));
        // The unit column defines no footer, so its footer text is empty.
        QCOMPARE(g.footerText(2), QString());
        // With a sort active, an appended row's value still reaches the footers: 1234.5 + 0.5 =
        // 1235.
        g.sortByTitle(1);
        const int row = rows.append();
        rows.setValue(row, "FAmount", 0.5);
        QCOMPARE(g.footerText(1), QStringLiteral("1,235"));
        // The new row is counted even though its FCode was never set.
        QCOMPARE(g.footerText(5), QStringLiteral("3"));
    }

    // A model that fetches in chunks still gets footers over all of its rows.
    void footersOverLazyModel()
    {
        TestAccountSet set;
        Database& db = DM->AdoConn();
        {
            Database::Transaction tx(db);
            for (int i = 1; i <= 1000; ++i)
                db.exec("Insert Into Bs_Unit(FUnitID,FChUnitName,FRemark) Values(?,?,?)", {QString::number(i), QString("单位%1").arg(i), QString::number(i)});
            tx.commit();
        }
        QSqlQueryModel lazy;
        lazy.setQuery("Select FUnitID,FChUnitName,FRemark From Bs_Unit Order By FChUnitName", db.handle());
        DataGrid g;
        g.setColumns({GridColumn("FChUnitName", "中文名称").countFooter(), GridColumn("FRemark", "备注").sumFooter()});
        g.setSourceModel(&lazy);
        // Except on Postgres, the model has not yet fetched all rows here, which is what makes the
        // footer checks below meaningful.
        if (!TestAccountSet::onPostgres()) QVERIFY(lazy.rowCount() < 1000);
        QCOMPARE(g.footerText(0), QStringLiteral("1000"));
        QCOMPARE(g.gridModel()->footerValue(1).toDouble(), 500500.0);
        // After the footers are read, the grid reports all 1000 rows.
        QCOMPARE(g.rowCount(), 1000);
    }

    // The leading columns stay in place while the others scroll; moving the cursor does
    // not scroll the grid back to them.
    void frozenColumns()
    {
        TestAccountSet set;
        RowSet rows;
        QList<QVariantList> data;
        for (int i = 0; i < 30; ++i) data.append({QString("G%1").arg(i), QString("名称%1").arg(i), i * 1.5, "x"});
        rows.setRows({"A", "B", "C", "D"}, data);
        DataGrid g;
        g.setColumns({GridColumn("A", "编号", 80), GridColumn("B", "名称", 120), GridColumn("C", "数量", 300), GridColumn("D", "D", 300)});
        g.setSourceModel(&rows);
        // The frozen columns are A (80) and B (120), 200 pixels together.
        g.setFrozenColumns(2);
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QScrollBar* bar = g.view()->horizontalScrollBar();
        // Scrolled 250 pixels right; moving the current row must keep this offset.
        bar->setValue(250);
        g.setCurrentRow(3);
        QTest::qWait(20);
        QCOMPARE(bar->value(), 250);
        // The frozen part is a child QTableView over the main view that shows only the frozen
        // columns.
        auto* frozen = g.view()->findChild<QTableView*>();
        QVERIFY(frozen && frozen->isVisible());
        // 80 + 120 = 200; after A is hidden below, only B's 120 remain.
        QCOMPARE(frozen->width(), 200);
        QVERIFY(!frozen->isColumnHidden(1) && frozen->isColumnHidden(2));
        // Walking the cursor back from the last column with the arrow keys: each cell it
        // reaches lies right of the held columns, none under them.
        g.view()->setFocus();
        g.view()->setCurrentIndex(g.view()->model()->index(3, 3));
        for (int col = 3; col >= 2; --col) {
            QCOMPARE(g.view()->currentIndex().column(), col);
            const QRect cell = g.view()->visualRect(g.view()->currentIndex());
            QVERIFY2(cell.left() >= frozen->width(), qPrintable(QString("column %1 at %2").arg(col).arg(cell.left())));
            QTest::keyClick(g.view(), Qt::Key_Left);
        }
        g.setColumnVisible(0, false);
        QCOMPARE(frozen->width(), 120);
    }
    void rowColours()
    {
        TestAccountSet set;
        RowSet rows;
        rows.setRows({"FName"}, {{"a"}, {"b"}, {"c"}, {"d"}});
        DataGrid g;
        g.setColumns({GridColumn("FName", "名称", 100)});
        g.setSourceModel(&rows);
        g.resize(200, 200);
        g.show();
        g.setCurrentRow(2);
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QImage img = g.view()->viewport()->grab().toImage();
        // Samples the middle of each row at x = 60 inside the 100-wide column, taking rows to be
        // 20 pixels high.
        auto colourAt = [&](int row) { return QColor(img.pixel(60, row * 20 + 10)); };
        QCOMPARE(colourAt(0), g.palette().color(QPalette::Base)); // record 1: odd
        QCOMPARE(colourAt(1), DataGrid::kEvenRow);                  // record 2: even
        QCOMPARE(colourAt(2), DataGrid::kCurrentRow);               // the current row
        QCOMPARE(colourAt(3), DataGrid::kEvenRow);
    }

    // First use seeds one row per column; a hidden column stays hidden for this user in
    // every later opening; another user is unaffected.
    void columnSettingsPerUserAndWindow()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        RowSet rows;
        rows.setRows({"FName", "FAmount"}, {{"a", 1.0}});
        auto makeGrid = [&](DataGrid& g) {
            // The amount title has spaces around it, and the dialog shows it trimmed, as 数量.
            g.setColumns({GridColumn("FName", "名称", 80), GridColumn("FAmount", " 数量 ", 60), GridColumn("FCode", "编号", 70)});
            g.setSourceModel(&rows);
            g.setWindowKey("frmTest");
        };
        DataGrid g1;
        makeGrid(g1);
        LoadGridColumns("1", "frmTest", &g1); // nothing saved: as laid out
        QVERIFY(g1.isColumnVisible(1));

        ModalScript script;
        // Unchecks FVisible on row 1 (amount), then makes row 2 (code) current and sets its width
        // to 120 through the edit box bound to the current row.
        script.then([](QWidget* w) {
            auto* dlg = qobject_cast<TfrmColumn*>(w);
            QVERIFY(dlg);
            RowSet* q = dlg->qryMain();
            QCOMPARE(q->rowCount(), 3);
            QCOMPARE(q->value(1, "FCaption").toString(), QStringLiteral("数量"));
            QCOMPARE(q->value(2, "FWidth").toInt(), 70);
            for (int r = 0; r < 3; ++r) QCOMPARE(q->value(r, "FVisible").toInt(), 1);
            dlg->DBGridEh1()->setCurrentSourceRow(1);
            dlg->DBGridEh1()->gridModel()->setData(dlg->DBGridEh1()->gridModel()->index(1, 1), Qt::Unchecked, Qt::CheckStateRole);
            dlg->DBGridEh1()->setCurrentSourceRow(2);
            dlg->cxDBTextEdit1->setText("120");
            dlg->btnOk->click();
        });
        // The first column-menu action opens the setup dialog modally; the script handles it while
        // trigger() is still running.
        g1.columnMenu()->actions().first()->trigger();
        QVERIFY(script.done());
        QVERIFY(!g1.isColumnVisible(1));
        QCOMPARE(g1.columnWidth(2), 120);
        // The first opening stored one Sys_Column row per column for this user and window.
        QCOMPARE(DM->QueryValue("Select count(*) From Sys_Column Where FUserID='1' And FWindows='frmTest'"), QStringLiteral("3"));

        DataGrid again;
        makeGrid(again);
        LoadGridColumns("1", "frmTest", &again);
        QVERIFY(!again.isColumnVisible(1));
        QCOMPARE(again.columnWidth(2), 120);

        DataGrid other;
        makeGrid(other);
        LoadGridColumns("2", "frmTest", &other);
        QVERIFY(other.isColumnVisible(1));
        QCOMPARE(other.columnWidth(2), 70);
        // Settings are keyed by window as well: user 1's frmTest choices do not apply to frmOther.
        LoadGridColumns("1", "frmOther", &other);
        QVERIFY(other.isColumnVisible(1));

        // A second opening does not seed again; "全选" shows every column.
        ModalScript second;
        second.then([](QWidget* w) {
            auto* dlg = qobject_cast<TfrmColumn*>(w);
            QCOMPARE(dlg->qryMain()->rowCount(), 3);
            dlg->btnAll->click();
            dlg->btnOk->click();
        });
        ShowColumnSetup("1", "frmTest", &again);
        QVERIFY(second.done());
        QVERIFY(again.isColumnVisible(1));
        // Still three rows in total for user 1: the second opening reused the stored rows.
        QCOMPARE(DM->QueryValue("Select count(*) From Sys_Column Where FUserID='1'"), QStringLiteral("3"));
        // No message box appeared during either dialog run.
        QVERIFY(prompt.shown.isEmpty());
    }

    // A width the user drags is the column's width: "设置列..." starts from it, and it is
    // kept for the user like the widths set there.
    void draggedWidthsAreKept()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        RowSet rows;
        rows.setRows({"FName", "FCode"}, {{"a", "1"}});
        auto makeGrid = [&](DataGrid& g) {
            g.setColumns({GridColumn("FName", "名称", 80), GridColumn("FCode", "编号", 70)});
            g.setSourceModel(&rows);
            g.setWindowKey("frmDrag");
            // Loading happens before show, while nothing is saved yet for frmDrag.
            LoadGridColumns("1", "frmDrag", &g);
        };
        {
            DataGrid g;
            makeGrid(g);
            g.show();
            g.view()->horizontalHeader()->resizeSection(0, 150); // what a drag does
            QCOMPARE(g.columnWidth(0), 150);
            ModalScript script;
            script.then([](QWidget* w) {
                auto* dlg = qobject_cast<TfrmColumn*>(w);
                QVERIFY(dlg);
                // The dialog starts from the dragged 150, not from the declared 80.
                QCOMPARE(dlg->qryMain()->value(0, "FWidth").toInt(), 150);
                QCOMPARE(dlg->qryMain()->value(1, "FWidth").toInt(), 70);
                dlg->btnOk->click();
            });
            g.columnMenu()->actions().first()->trigger();
            QVERIFY(script.done());
            QCOMPARE(g.columnWidth(0), 150);

            // A later drag, with the settings already there, is saved when the grid goes away.
            g.view()->horizontalHeader()->resizeSection(1, 95);
            // Leaving the scope destroys g, which saves the 95 drag without another dialog.
            g.hide();
        }
        DataGrid again;
        makeGrid(again);
        QCOMPARE(again.columnWidth(0), 150);
        QCOMPARE(again.columnWidth(1), 95);
        // Both the grid's stored width and the view's actual section width are 95.
        QCOMPARE(again.view()->columnWidth(1), 95);
        QVERIFY(prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
