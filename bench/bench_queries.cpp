// The sales bill query on the large shop (bench/LargeShop.h) with a busy season added: this
// month holds 10 000 more sales bills (front-counter sales, wholesale sales and returns,
// 5 lines each), and so do the months before. Times opening "销售单据查询" on the month and
// moving the cursor through 100 bills with their lines following (p50, p95). The window reads
// the bills a page at a time and adds up its footers in the database; the statements are also
// timed alone.
//
//   bench_queries [LargeShop options] [--bills N] [--months N]
//
// QARVO_BENCH_PLAN=1 also prints the header statement's plan. Figures only; no pass or fail.
#include "bench/LargeShop.h"
#include "billqueries/BillQueries.h"
#include "billqueries/TfrmSellBillSearch.h"
#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "frameworks/billquery/BillQuery.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// `bills` sales bills in each of the last `months` months and in this month up to today.
void generateSales(Database& db, int bills, int months, int goods)
{
    // Times the whole fill, including the trigger reinstall and the rebuild after the commit, for
    // the line printed at the end.
    QElapsedTimer t;
    t.start();
    // The bills are written while the trigger set is empty; the default set is reinstalled and
    // Effects::rebuild runs once, after the commit.
    Effects::installTriggers(db, {});
    Database::Transaction tx(db);
    // Members m1 to m2000; bill b goes to member b % 2000 + 1, so with 10 000 bills a month each
    // member gets five bills in each month.
    const int members = 2000;
    for (int c = 1; c <= members; ++c)
        db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID) VALUES(?,?,?,'1')",
                {QString("m%1").arg(c), QString("K%1").arg(c, 5, 10, QChar('0')), QString("会员%1").arg(c)});
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    int n = 0;
    // Oldest month first: with months = 3 the loop covers three whole past months and then this
    // month (m = 0), so n reaches 4 × bills, 40 000 by default.
    for (int m = months; m >= 0; --m) {
        const QDate start = first.addMonths(-m);
        // This month only has the days up to today: on the 10th, days is 10, so this month's bills
        // fall on days 1 to 10, about a thousand a day.
        const int days = m == 0 ? today.day() : start.daysInMonth();
        for (int b = 0; b < bills; ++b, ++n) {
            const QDate day = start.addDays(b % days);
            // n runs on across all months, so IDs are unique and follow the months: with the
            // defaults this month holds SB00030000 to SB00039999.
            const QString id = QString("SB%1").arg(n, 8, 10, QChar('0'));
            const int kind = b % 10; // 0-4 front counter, 5-8 wholesale, 9 return
            // Header and lines of a bill always come from the same kind, so every bill's lines sit
            // in the table that matches its header.
            const QString header = kind < 5 ? "S_PosMain" : kind < 9 ? "S_SellMain" : "S_ReturnMain";
            const QString lines = kind < 5 ? "S_PosList" : kind < 9 ? "S_SellList" : "S_ReturnList";
            // Make times spread over hours 08 to 19 and minutes 00 to 59; b = 75 gives 11:15.
            // Every bill totals 250, its five lines at 50 each.
            db.exec(QString("INSERT INTO %1(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FUserName,FAllMoney,FRemark)"
                            " VALUES(?,?,?,?,?,'收银员',250,'')")
                        .arg(header),
                    {id, id, day.toString(Qt::ISODate),
                     day.toString(Qt::ISODate) + QString(" %1:%2:00").arg(8 + b % 12, 2, 10, QChar('0')).arg(b % 60, 2, 10, QChar('0')),
                     QString("m%1").arg(b % members + 1)});
            for (int l = 1; l <= 5; ++l) {
                // Goods cycle through all goods codes: n = 0, l = 1 gives goods 38 (G000038) in
                // warehouse s3.
                const int g = (n * 5 + l * 37) % goods + 1;
                db.exec(QString("INSERT INTO %1(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                                " VALUES(?,?,?,?,'u1','',?,1,50,50)")
                            .arg(lines),
                        {id, l, QString::number(g), QString("G%1").arg(g, 6, 10, QChar('0')), QString("s%1").arg(g % 3 + 1)});
            }
        }
    }
    tx.commit();
    Effects::installTriggers(db);
    Effects::rebuild(db);
    // n * 5 because every bill has exactly five lines.
    std::printf("generated %d sales bills, %d lines in %.1f s\n", n, n * 5, t.elapsed() / 1000.0);
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const LargeShop::Options o = LargeShop::Options::parse(argc, argv);
    const QString pg = o.pg;
    const int goods = o.goods;
    int bills = 10000, months = 3;
    // Steps one argument at a time, not in pairs, so --bills and --months are found wherever they
    // stand among the LargeShop options; a value that is not a number gives 0.
    for (int i = 1; i + 1 < argc; ++i) {
        const QString a = argv[i];
        if (a == "--bills") bills = QString(argv[i + 1]).toInt();
        else if (a == "--months") months = QString(argv[i + 1]).toInt();
    }
    QTemporaryDir dir;
    // prepare returns the settings of the large shop's database, which generateSales then extends
    // with the sales bills.
    const ConnectionSettings settings = LargeShop::prepare(o, dir);
    {
        Database db(settings);
        QString error;
        if (!db.open(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        generateSales(db, bills, months, goods);
        // ANALYZE runs only on PostgreSQL, so its planner statistics include the new bills before
        // anything is timed.
        if (!pg.isEmpty()) db.exec("ANALYZE");
    }
    auto conn = std::make_unique<Database>(settings);
    conn->open();
    // The data module takes the connection over; TDM::destroy at the end releases it, after the
    // prompt is removed.
    TDM::createFor(std::move(conn));
    DM->CurUserID = DM->CurRoleID = "1";
    LargeShop::QuietPrompt quiet;
    Prompt::install(&quiet);
    std::printf("backend: %s\n", pg.isEmpty() ? "SQLite" : "PostgreSQL");
    QElapsedTimer t;

    QList<double> opens, moves, unpainted;
    int listed = 0, read = 0;
    double total = 0;
    for (int i = 0; i < 7; ++i) {
        t.start();
        // Each of the seven windows is built inside the timed span, so an open counts
        // construction, show and the events it queues.
        TfrmSellBillSearch window;
        window.show();
        QApplication::processEvents();
        opens << t.nsecsElapsed() / 1e6;
        // read is the number of rows the window holds after opening, listed the count in the 单号
        // footer; the window reads by page and sums its footers in the database, so read can be
        // lower than listed.
        read = window.qryMain->rowCount();
        const GridModel* grid = window.DBGridEh1->gridModel();
        listed = grid->footerValue(window.DBGridEh1->columnOf("单号")).toInt();
        total = grid->footerValue(window.DBGridEh1->columnOf("总金额")).toDouble();
        if (i == 0) {
            // Only the first window is walked: rows 1 to 100, stopping early if the month lists
            // fewer bills.
            for (int r = 1; r <= 100 && r < listed; ++r) {
                t.start();
                window.DBGridEh1->setCurrentRow(r);
                QApplication::processEvents();
                moves << t.nsecsElapsed() / 1e6;
            }
            // At this point lineRows[0] holds the lines of the last row visited.
            std::printf("lines of the last bill visited: %d\n", window.lineRows[0]->rowCount());
            // The same moves without painting: the lines statement and the grids' models.
            for (int r = 101; r <= 200 && r < listed; ++r) {
                t.start();
                window.DBGridEh1->setCurrentRow(r);
                unpainted << t.nsecsElapsed() / 1e6;
            }
            QApplication::processEvents();
        }
    }
    // The statements alone: the month's header rows read whole, their first page, the
    // footers' aggregate, and one bill's lines.
    QList<double> headers, pages, aggregates, lineReads;
    {
        const QDate today = QDate::currentDate();
        const BillQueryDef def = BillQueries::sell();
        // The header statement for the whole month with no extra filter, read in full by a fresh
        // RowSet each run.
        const SearchFilter q = BillQuery::header(def, DM->AdoConn().dialect(), {}, TDM::MonthFirstDay(today), TDM::MonthLastDay(today));
        for (int i = 0; i < 7; ++i) {
            t.start();
            RowSet rows;
            rows.setSql(q.sql, q.params);
            rows.open();
            headers << t.nsecsElapsed() / 1e6;
        }
        // The selection statement with the window's order and page size, so open fetches only one
        // page; totals then runs the footer aggregate as a separate statement.
        const SearchFilter w = BillQuery::selection(def, DM->AdoConn().dialect(), {}, TDM::MonthFirstDay(today), TDM::MonthLastDay(today));
        for (int i = 0; i < 7; ++i) {
            RowSet rows;
            rows.setSql(w.sql, w.params);
            rows.setOrderBy(def.orderBy);
            rows.setFetchSize(TBillQueryWindow::kPage);
            t.start();
            rows.open();
            pages << t.nsecsElapsed() / 1e6;
            t.start();
            rows.totals({"FAllMoney"});
            aggregates << t.nsecsElapsed() / 1e6;
        }
        if (qEnvironmentVariableIsSet("QARVO_BENCH_PLAN")) {
            // On SQLite the statement is only planned, while PostgreSQL's EXPLAIN ANALYZE also
            // runs it; the last column of each row is printed, which is the detail text on SQLite
            // and the only plan column on PostgreSQL.
            for (const QSqlRecord& r : DM->OpenSQL((pg.isEmpty() ? "EXPLAIN QUERY PLAN " : "EXPLAIN ANALYZE ") + q.sql, q.params))
                std::printf("  %s\n", qPrintable(r.value(r.count() - 1).toString()));
            t.start();
            // Counts the header rows by cutting the statement at " Order By"; the match is
            // case-sensitive, and if the text is absent, left(-1) keeps the whole statement.
            DM->QueryValue("select count(*) from (" + q.sql.left(q.sql.indexOf(" Order By")) + ") X", q.params);
            std::printf("count only: %.1f ms\n", t.nsecsElapsed() / 1e6);
        }
        const QString lines = BillQuery::linesSql(def.lines.at(0), "会员销售");
        for (int i = 0; i < 100; ++i) {
            t.start();
            RowSet rows;
            // IDs months × bills + i × 10 are this month's bills b = 0, 10, 20 …, all of kind 0,
            // front-counter sales with five lines each; with the defaults they run from SB00030000
            // to SB00030990.
            rows.setSql(lines, {QString("SB%1").arg(months * bills + i * 10, 8, 10, QChar('0'))});
            rows.open();
            lineReads << t.nsecsElapsed() / 1e6;
        }
    }
    using LargeShop::percentile;
    std::printf("bills listed this month: %d (read at open: %d), total %.2f\n", listed, read, total);
    std::printf("header statement alone:           p50 %7.1f ms  p95 %7.1f ms\n", percentile(headers, 0.5), percentile(headers, 0.95));
    std::printf("header statement, first page:     p50 %7.1f ms  p95 %7.1f ms\n", percentile(pages, 0.5), percentile(pages, 0.95));
    std::printf("footers' aggregate statement:     p50 %7.1f ms  p95 %7.1f ms\n", percentile(aggregates, 0.5), percentile(aggregates, 0.95));
    std::printf("lines statement alone:            p50 %7.1f ms  p95 %7.1f ms\n", percentile(lineReads, 0.5), percentile(lineReads, 0.95));
    std::printf("open 销售单据查询 (month):          p50 %7.1f ms  p95 %7.1f ms\n", percentile(opens, 0.5), percentile(opens, 0.95));
    std::printf("move the cursor, lines following: p50 %7.1f ms  p95 %7.1f ms\n", percentile(moves, 0.5), percentile(moves, 0.95));
    std::printf("  of which without painting:      p50 %7.1f ms  p95 %7.1f ms\n", percentile(unpainted, 0.5), percentile(unpainted, 0.95));
    // The prompt is removed before the data module is destroyed and before quiet leaves scope.
    Prompt::install(nullptr);
    TDM::destroy();
    return 0;
}
