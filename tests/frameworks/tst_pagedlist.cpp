// Long lists read a page at a time: a list window and a query window over more goods than a
// page holds. Scrolling reads on, footers count and sum every row, a title click sorts in the
// database, export reads the rest, a deleted row neither hides nor repeats another.
#include "core/DataModule.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/GridModel.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/TListWindow.h"
#include "frameworks/list/TQueryWindow.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>

namespace {

constexpr int kPage = 5;
constexpr int kGoods = 13;

// Goods "G01".."G13", price = number; inserted out of order so the key order is not the code order.
void goods()
{
    for (int g : {7, 1, 13, 4, 10, 2, 12, 5, 9, 3, 11, 6, 8})
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FProperty,FBuyPrice) VALUES(?,?,?,1,?)",
                    {QString("k%1").arg(100 - g), QString("G%1").arg(g, 2, 10, QChar('0')), QString("商品%1").arg(g), double(g)});
}

QList<GridColumn> columns()
{
    return {GridColumn("FGoodsCode", "商品编号", 80).footer("合计"), GridColumn("FGoodsName", "商品名称", 100).countFooter(),
            GridColumn("FBuyPrice", "预设进价", 70).sumFooter()};
}

QStringList codes(RowSet& rows)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, "FGoodsCode").toString();
    return out;
}

// As the user drags the scroll bar down: the view has laid out the rows read so far.
void scrollToEnd(DataGrid* grid)
{
    QCoreApplication::processEvents();
    QScrollBar* bar = grid->view()->verticalScrollBar();
    bar->setValue(bar->maximum());
}

class GoodsQuery : public TQueryWindow {
public:
    static QueryWindowDef definition()
    {
        QueryWindowDef d;
        d.windowKey = "frmPagedGoods";
        d.caption = "商品";
        d.columns = columns();
        d.pageRows = kPage;
        d.orderKey = {"FGoodsCode", "FGoodsID"};
        return d;
    }
    GoodsQuery() : TQueryWindow(definition()) {}
    QString where;

protected:
    void runQuery() override { openQuery("select * from Bs_GoodsInfo where 1=1" + where + " order by FGoodsName", {}); }
};

} // namespace

class TestPagedList : public QObject {
    Q_OBJECT
private slots:
    void listWindowReadsPages()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        goods();
        ListWindowDef def;
        def.windowKey = "frmPagedList";
        def.caption = "商品";
        def.table = "Bs_GoodsInfo";
        def.keyField = "FGoodsID";
        def.codeField = "FGoodsCode";
        def.sql = "Select * From Bs_GoodsInfo Where 1=1";
        def.columns = columns();
        def.pageRows = kPage;
        TListWindow w(def);
        w.resize(600, 180); // fewer rows shown than a page holds: the list scrolls
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RowSet& rows = *w.qryMain;
        QCOMPARE(codes(rows), QStringList({"G01", "G02", "G03", "G04", "G05"}));
        // Footers cover every goods, not the page.
        QCOMPARE(w.DBGridEh1->footerText(1), QString::number(kGoods));
        QCOMPARE(w.DBGridEh1->gridModel()->footerValue(2).toDouble(), 91.0);

        w.DBGridEh1->setCurrentSourceRow(2);
        scrollToEnd(w.DBGridEh1);
        QVERIFY(rows.rowCount() > kPage); // read on while the last row is in view
        QCOMPARE(w.DBGridEh1->currentSourceRow(), 2); // the cursor stays

        // A deleted row: the next page starts one earlier, no goods skipped or repeated.
        w.DBGridEh1->setCurrentSourceRow(3);
        QCOMPARE(rows.value(3, "FGoodsCode").toString(), QString("G04"));
        prompt.expect("是否删除当前记录?", Prompt::Yes);
        w.act_Del->trigger();
        QCOMPARE(DM->QueryValue("select count(*) from Bs_GoodsInfo"), QString::number(kGoods - 1));
        QCOMPARE(w.DBGridEh1->footerText(1), QString::number(kGoods - 1));
        w.DBGridEh1->gridModel()->fetchAll(); // what export and print do
        QStringList all = codes(rows);
        QCOMPARE(all.size(), kGoods - 1);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), kGoods - 1);
        QVERIFY(!all.contains("G04"));

        // A title click sorts in the database: the highest code comes first, read from page one.
        w.DBGridEh1->sortByTitle(0); // ascending
        w.DBGridEh1->sortByTitle(0); // descending
        QCOMPARE(rows.rowCount(), kPage);
        QCOMPARE(codes(rows).first(), QString("G13"));
        QCOMPARE(w.DBGridEh1->gridModel()->sortOrder(), SortMarker::Descending);
        QCOMPARE(w.DBGridEh1->footerText(1), QString::number(kGoods - 1));
        scrollToEnd(w.DBGridEh1);
        scrollToEnd(w.DBGridEh1);
        QCOMPARE(codes(rows).last(), QString("G01"));
        w.DBGridEh1->sortByTitle(0); // back to the query's order
        QCOMPARE(codes(rows).first(), QString("G01"));
        QVERIFY(prompt.allAnswered());
    }

    void queryWindowReadsPages()
    {
        TestAccountSet set;
        goods();
        GoodsQuery w;
        w.resize(600, 180);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The paged order replaces the query's own trailing ORDER BY.
        QCOMPARE(codes(*w.qryMain), QStringList({"G01", "G02", "G03", "G04", "G05"}));
        QCOMPARE(w.DBGridEh1->gridModel()->footerValue(2).toDouble(), 91.0);
        // "刷新" with a filter: the footers follow the new query.
        w.where = " and FBuyPrice > 10";
        w.act_Refresh->trigger();
        QCOMPARE(codes(*w.qryMain), QStringList({"G11", "G12", "G13"}));
        QCOMPARE(w.DBGridEh1->footerText(1), QString("3"));
        QCOMPARE(w.DBGridEh1->gridModel()->footerValue(2).toDouble(), 36.0);
    }
};

QTEST_MAIN(TestPagedList)
#include "tst_pagedlist.moc"
