// The statistics procedures on the large shop (bench/LargeShop.h): each procedure and variant
// over the last year and over the last month (p50, p95).
//
//   bench_statistics [LargeShop options] [--only TEXT]   (only the procedures whose name holds TEXT)
//
// Figures only; no pass or fail.
#include "bench/LargeShop.h"
#include "database/AccountSet.h"
#include "database/accounts/AccountProcedures.h"
#include "database/statistics/StatisticsProcedures.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures appear as they are taken
    const LargeShop::Options o = LargeShop::Options::parse(argc, argv);
    QTemporaryDir dir;
    // A bare Database is opened here, not the data module, so the procedures below get it
    // directly; a failed open prints its error and exits with 1 before anything is timed.
    Database db(LargeShop::prepare(o, dir));
    QString error;
    if (!db.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("backend: %s\n", o.postgres() ? "PostgreSQL" : "SQLite");

    // A Case pairs the printed name, which --only is matched against, with the procedure and the
    // sign string passed in StatQuery to pick its variant; sign is empty for procedures listed
    // once.
    struct Case {
        const char* name;
        std::function<ProcedureRows(Database&, const StatQuery&)> proc;
        QString sign;
    };
    const QList<Case> cases = {
        {"sp_B_BuyCollect 1", sp_B_BuyCollect, "1"},       {"sp_B_BuyCollect 3", sp_B_BuyCollect, "3"},
        {"sp_B_BuyCollect 4", sp_B_BuyCollect, "4"},       {"sp_S_SellCollect 1", sp_S_SellCollect, "1"},
        {"sp_S_SellCollect 3", sp_S_SellCollect, "3"},     {"sp_S_SellCollect 4", sp_S_SellCollect, "4"},
        {"sp_WX_ServiceCollect 1", sp_WX_ServiceCollect, "1"}, {"sp_WX_ServiceCollect 2", sp_WX_ServiceCollect, "2"},
        {"sp_WX_ServiceSendCollect 1", sp_WX_ServiceSendCollect, "1"}, {"sp_WX_ServiceSendCollect 2", sp_WX_ServiceSendCollect, "2"},
        {"sp_S_PosCollect", sp_S_PosCollect, ""},          {"Sp_C_StockCollect 1", Sp_C_StockCollect, "1"},
        {"Sp_C_StockCollect 2", Sp_C_StockCollect, "2"},   {"sp_S_Business", sp_S_Business, ""},
        {"sp_B_BillPay", sp_B_BillPay, ""},                {"sp_S_BillRecive", sp_S_BillRecive, ""},
        {"Sp_AccountPay", Sp_AccountPay, ""},              {"sp_B_AccountCollect", sp_B_AccountCollect, ""},
        {"sp_S_AccountCollect", sp_S_AccountCollect, ""},
    };
    QString only;
    // The loop stops one short of argc so argv[i + 1] always exists; a trailing --only with no
    // value is ignored, and when --only appears twice the later one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (QString(argv[i]) == QLatin1String("--only")) only = argv[i + 1];
    const QDate today = QDate::currentDate();
    QElapsedTimer t;
    using LargeShop::percentile;
    for (const Case& c : cases) {
        // With no --only, only stays empty and every name contains the empty string, so every case
        // runs.
        if (!QString(c.name).contains(only, Qt::CaseInsensitive)) continue;
        for (const bool year : {true, false}) {
            // The year runs from the day after the same date a year back through today, twelve
            // whole months with no day counted twice; the month runs from the first of this month
            // to today, so early in a month it covers only a few days.
            const StatQuery q{year ? today.addYears(-1).addDays(1) : QDate(today.year(), today.month(), 1), today, c.sign, {}, {}};
            QList<double> times;
            int rows = 0;
            // The year is run 5 times and the month 9, and rows reports the count from the last
            // run.
            for (int i = 0; i < (year ? 5 : 9); ++i) {
                t.start();
                // The timer covers the procedure call and counting its rows, nothing else.
                rows = int(c.proc(db, q).rows.size());
                times << t.nsecsElapsed() / 1e6;
            }
            std::printf("%-28s %-5s %7d rows  p50 %8.1f ms  p95 %8.1f ms\n", c.name, year ? "year" : "month", rows,
                        percentile(times, 0.5), percentile(times, 0.95));
        }
    }
    return 0;
}
