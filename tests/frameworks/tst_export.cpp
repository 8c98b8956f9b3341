/*
 * Tests the export of data grids to Excel. WriteGridsToXlsx is called directly and its workbook is
 * read back with XlsxReader to check titles, row order, formats, dates and sheet names.
 * ExportGridsToExcel is driven through the replaceable openExportedWorkbook and askExportSavePath
 * hooks, with ScriptedPrompt answering its messages. Each test creates a TestAccountSet first,
 * then binds a RowSet to a DataGrid with column definitions.
 */
#include "frameworks/export/ExportGridsToExcel.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "tests/frameworks/XlsxReader.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestExport : public QObject {
    Q_OBJECT
private slots:
    // Titles of the visible columns in row 1, rows in the order shown, hidden columns
    // leaving no gap; one sheet per grid, named after it.
    void workbookMatchesGrids()
    {
        TestAccountSet set;
        RowSet rows;
        rows.setRows({"FCode", "FName", "FSecret", "FMoney", "FOn"},
                     {{"002", "机油", "x", 12.5, 1}, {"001", "轮胎", "y", QVariant(), 0}, {"003", "洗车", "z", -3.0, 0}});
        DataGrid goods;
        goods.setObjectName("DBGridEh1");
        goods.setColumns({GridColumn("FCode", "编号"), GridColumn("FName", "名称"), GridColumn("FSecret", "内部"),
                          GridColumn("FMoney", "金额").fmt(fmt::money), GridColumn("FOn", "启用").check()});
        goods.setSourceModel(&rows);
        // Hiding FSecret is why x, y and z appear nowhere and why 金额 moves up to column C.
        goods.setColumnVisible(2, false);
        // One click on the code title sorts ascending, so 001 comes first in the file although it
        // is second in the RowSet.
        goods.sortByTitle(0);

        RowSet other;
        other.setRows({"FName"}, {{"甲"}});
        DataGrid second;
        second.setObjectName("DBGridEh2");
        second.setColumns({GridColumn("FName", "姓名")});
        second.setSourceModel(&other);

        QTemporaryDir dir;
        const QString path = dir.filePath("out.xlsx");
        QString error;
        // error receives the reason if writing fails, so that the failure message shows it.
        QVERIFY2(WriteGridsToXlsx({&goods, &second}, path, &error), qPrintable(error));

        XlsxReader x(path);
        QCOMPARE(x.sheets, QStringList({"DBGridEh1", "DBGridEh2"}));
        const auto cells = x.cells(0);
        // The null money of 001 produces no C2 cell at all. The fmt::money column goes out as the
        // plain number 12.5, and check values 1 and 0 become 是 and 否.
        const QMap<QString, QString> expected = {
            {"A1", "编号"}, {"B1", "名称"}, {"C1", "金额"}, {"D1", "启用"},
            {"A2", "001"}, {"B2", "轮胎"}, {"D2", "否"},
            {"A3", "002"}, {"B3", "机油"}, {"C3", "12.5"}, {"D3", "是"},
            {"A4", "003"}, {"B4", "洗车"}, {"C4", "-3"}, {"D4", "否"}};
        QCOMPARE(cells, expected);
        // The second grid gets its own sheet, with its own title row.
        QCOMPARE(x.cells(1), (QMap<QString, QString>{{"A1", "姓名"}, {"A2", "甲"}}));
    }

    // Days and moments go out as spreadsheet dates in the grid's notation; text that only looks
    // like a date, and codes, stay text.
    void datesAreSpreadsheetDates()
    {
        TestAccountSet set;
        RowSet rows;
        // 2026-13-45 has month 13, so it is no valid date and must stay text even though it is
        // shaped like one.
        rows.setRows({"FDate", "FTime", "FCode"}, {{"2026-12-13", "2026-12-13 09:30:15", "2026-13-45"}});
        DataGrid grid;
        grid.setObjectName("DBGridEh1");
        grid.setColumns({GridColumn("FDate", "日期"), GridColumn("FTime", "时间"), GridColumn("FCode", "编号")});
        grid.setSourceModel(&rows);
        QTemporaryDir dir;
        const QString path = dir.filePath("dates.xlsx");
        QString error;
        QVERIFY2(WriteGridsToXlsx({&grid}, path, &error), qPrintable(error));
        XlsxReader x(path);
        const auto cells = x.cells(0);
        // Serial days since 1899-12-30, the time as the day's fraction.
        QCOMPARE(cells.value("A2"), QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13))));
        // The moment has the same day count plus a fraction for 09:30:15, so only the integer part
        // and the decimal point are compared.
        QVERIFY2(cells.value("B2").startsWith(QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13))) + "."), qPrintable(cells.value("B2")));
        QCOMPARE(cells.value("C2"), QString("2026-13-45"));
        const QString styles = x.part("xl/styles.xml");
        // Both number formats must be in the styles part, or the date serials would display as
        // plain numbers.
        QVERIFY(styles.contains("formatCode=\"yyyy-mm-dd\""));
        QVERIFY(styles.contains("formatCode=\"yyyy-mm-dd hh:mm:ss\""));
    }

    // Where no program opens the workbook, the user may keep it.
    void unopenedWorkbookCanBeSaved()
    {
        TestAccountSet set;
        RowSet rows;
        rows.setRows({"FName"}, {{"甲"}});
        DataGrid grid;
        grid.setObjectName("DBGridEh1");
        grid.setColumns({GridColumn("FName", "姓名")});
        grid.setSourceModel(&rows);

        QTemporaryDir dir;
        const QString target = dir.filePath("kept.xlsx");
        QString opened;
        ScriptedPrompt prompt;
        // The question names the file already written, then the copy is confirmed.
        openExportedWorkbook = [&](const QString& path) {
            opened = path;
            prompt.expect(QStringLiteral("没有可以打开电子表格的程序，导出的文件已写在：\n%1\n是否另存到其他位置？").arg(path), Prompt::Yes);
            prompt.expect(QStringLiteral("导出文件已保存：%1").arg(target));
            return false;
        };
        // Replacing the save dialog sends the copy straight to target.
        askExportSavePath = [&](const QString&) { return target; };
        ExportGridsToExcel({&grid});
        QVERIFY(prompt.allAnswered());
        QVERIFY(QFile::exists(opened));
        QCOMPARE(XlsxReader(target).cells(0).value("A2"), QStringLiteral("甲"));
        // Removing the written file keeps repeated runs from leaving workbooks behind.
        QFile::remove(opened);

        // Opened: nothing asked.
        openExportedWorkbook = [&](const QString& path) { opened = path; return true; };
        ExportGridsToExcel({&grid});
        // Still only the two messages from the first export: a successful open asks nothing.
        QCOMPARE(prompt.shown.size(), 2);
        QFile::remove(opened);
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
