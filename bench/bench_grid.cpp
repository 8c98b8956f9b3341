// Grid with 100 000 rows: load into the grid, footers, title sorts, scrolling.
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <cstdio>

namespace {
// Restarts the timer, so each printed line times only the step since the previous report.
void report(const char* what, QElapsedTimer& t)
{
    std::printf("%-40s %8.1f ms\n", what, t.nsecsElapsed() / 1e6);
    t.restart();
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The row count comes from the first argument and defaults to 100 000.
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    static const char* names[] = {"机油", "轮胎", "雨刮", "刹车片", "火花塞", "空气滤芯", "玻璃水", "洗车", "打蜡", "四轮定位"};

    QElapsedTimer t;
    t.start();
    QList<QVariantList> data;
    data.reserve(n);
    auto* rnd = QRandomGenerator::global();
    // Amounts run from 0 to 249.75 in quarter steps, and prices from 0 to 999.99.
    for (int i = 0; i < n; ++i)
        data.append({QString("G%1").arg(i, 6, 10, QChar('0')), QString("%1 %2").arg(names[rnd->bounded(10)]).arg(rnd->bounded(1000)),
                     double(rnd->bounded(1000)) / 4, double(rnd->bounded(100000)) / 100});
    report("generate rows", t);

    RowSet rows;
    rows.setRows({"FGoodsCode", "FGoodsName", "FAmount", "FPrice"}, std::move(data));
    DataGrid grid;
    // RowSet holds only four fields; FAllMoney is computed for each row as the model's column 2
    // (amount) times column 3 (price), and its footer sums that product.
    grid.setColumns({GridColumn("FGoodsCode", "商品编号", 80).footer("当前记录数:"), GridColumn("FGoodsName", "商品名称", 140).countFooter(),
                     GridColumn("FAmount", "数量", 70).right().fmt(fmt::quantity).sumFooter(),
                     GridColumn("FPrice", "单价", 80).right().fmt(fmt::money),
                     GridColumn("FAllMoney", "金额", 100).right().fmt(fmt::money).sumFooter().computed(
                         [](const QAbstractItemModel& m, int r) { return m.index(r, 2).data().toDouble() * m.index(r, 3).data().toDouble(); })});
    grid.setFrozenColumns(1);
    grid.resize(900, 600);
    grid.show();
    // Lets the show and the first paint happen inside the timed step.
    app.processEvents();
    report("set up grid", t);

    grid.setSourceModel(&rows);
    app.processEvents();
    report("attach 100k rows, paint with footers", t);

    // Sorting the model directly times the sort without any painting; the None call restores the
    // original order before the title-click sorts.
    grid.gridModel()->sortBy(2, SortMarker::Ascending);
    report("model sort only", t);
    grid.gridModel()->sortBy(2, SortMarker::None);
    report("model unsort only", t);
    grid.sortByTitle(2);
    app.processEvents();
    report("sort by number, ascending", t);
    // A second click on the same title is reported as the descending sort.
    grid.sortByTitle(2);
    app.processEvents();
    report("sort by number, descending", t);
    grid.sortByTitle(0);
    app.processEvents();
    report("sort by code (text)", t);
    grid.sortByTitle(1);
    app.processEvents();
    report("sort by Chinese text", t);
    grid.sortByTitle(1);
    // Per the report label, these clicks give a descending text sort and then the unsorted order.
    grid.sortByTitle(1);
    app.processEvents();
    report("text descending + unsorted", t);

    QScrollBar* bar = grid.view()->verticalScrollBar();
    for (int step = 0; step < 100; ++step) {
        // Jumps in 1% steps of the range; repaint() paints at once instead of queuing.
        bar->setValue(bar->maximum() * step / 100);
        grid.view()->viewport()->repaint();
    }
    report("scroll: 100 jumps with repaint", t);

    rows.edit(n / 2);
    rows.setValue(n / 2, "FAmount", 3.0);
    rows.post();
    // Asks for the amount column's footer after one row is posted, so the sum is taken over all
    // rows.
    grid.footerText(2);
    report("edit one row, footers over all rows", t);
    return 0;
}
