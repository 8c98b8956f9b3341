// The statistics procedures on a large shop (five years, 1 000 000 purchase lines, 20 000
// goods) with a year of sales, repair orders with dispatch and front-counter sales beside:
// each procedure and variant over the last year and over the last month (p50, p95).
//
//   bench_statistics [--pg "host=… dbname=…"] [--goods N] [--lines N]
//
// With --pg the named database is emptied and filled. Figures only; no pass or fail.
#include "bench/LargeShop.h"
#include "database/AccountSet.h"
#include "database/statistics/StatisticsProcedures.h"

#include <QCoreApplication>
#include <cstdio>
#include <QTemporaryDir>
#include <functional>

namespace {
// A year of sales, counter sales and repair orders with dispatch, 20 lines a day each.
void addSalesAndRepairs(Database& db, int goods)
{
    QElapsedTimer t;
    t.start();
    Effects::installTriggers(db, {});
    Database::Transaction tx(db);
    db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID) VALUES('c1','C1','会员','1')");
    db.exec("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e1','E1','师傅甲'),('e2','E2','师傅乙')");
    const QDate today = QDate::currentDate();
    for (int d = 0; d < 365; ++d) {
        const QString day = today.addDays(-d).toString(Qt::ISODate);
        for (const char* kind : {"S", "P", "W"}) {
            const QString id = QString("%1%2").arg(kind).arg(d, 6, 10, QChar('0'));
            const QString header = kind[0] == 'S' ? "S_SellMain" : kind[0] == 'P' ? "S_PosMain" : "WX_ServiceMain";
            db.exec(QString("INSERT INTO %1(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FAllMoney) VALUES(?,?,?,?,'c1',0)").arg(header),
                    {id, id, day, day + " 10:00:00"});
            for (int l = 1; l <= 20; ++l) {
                const int g = (d * 20 + l * 41) % goods + 1;
                if (kind[0] == 'W') {
                    db.exec("INSERT INTO WX_ServiceItem(FBillID,FListID,FGoodsID,FUnitID,FColourID,FAmount,FPrice,FAllMoney,FType)"
                            " VALUES(?,?,?,'u1','',1,50,50,'客付')",
                            {id, l, QString::number(g)});
                    db.exec("INSERT INTO WX_SendList(FWXBillID,FWXListID,FListID,FEmployeeID,FAmount,FAllMoney) VALUES(?,?,1,?,1,10)",
                            {id, l, l % 2 ? "e1" : "e2"});
                    continue;
                }
                const QString lines = kind[0] == 'S' ? "S_SellList" : "S_PosList";
                db.exec(QString("INSERT INTO %1(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FStockID,FAmount,FPrice,"
                                "FAllMoney,FCostPrice) VALUES(?,?,?,?,'u1','',?,1,20,20,10)")
                            .arg(lines),
                        {id, l, QString::number(g), QString("G%1").arg(g, 6, 10, QChar('0')), QString("s%1").arg(g % 3 + 1)});
            }
        }
    }
    tx.commit();
    Effects::installTriggers(db);
    Effects::rebuild(db);
    std::printf("added a year of sales, counter sales and repairs in %.1f s\n", t.elapsed() / 1000.0);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures appear as they are taken
    QString pg;
    int goods = 20000, lines = 1000000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString a = argv[i];
        if (a == "--pg") pg = argv[i + 1];
        else if (a == "--goods") goods = QString(argv[i + 1]).toInt();
        else if (a == "--lines") lines = QString(argv[i + 1]).toInt();
    }
    QTemporaryDir dir;
    const ConnectionSettings settings = pg.isEmpty() ? ConnectionSettings::sqlite(dir.filePath("bench.db"))
                                                     : ConnectionSettings::fromConninfo(pg);
    Database db(settings);
    QString error;
    if (!db.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!pg.isEmpty()) db.exec("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
    AccountSet::createOrUpgrade(db, "pw");
    LargeShop::generate(db, goods, lines, 5 * 365, 0);
    addSalesAndRepairs(db, goods);
    if (!pg.isEmpty()) db.exec("ANALYZE");
    std::printf("backend: %s\n", pg.isEmpty() ? "SQLite" : "PostgreSQL");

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
    };
    const QDate today = QDate::currentDate();
    QElapsedTimer t;
    using LargeShop::percentile;
    for (const Case& c : cases) {
        for (const bool year : {true, false}) {
            const StatQuery q{year ? today.addYears(-1).addDays(1) : QDate(today.year(), today.month(), 1), today, c.sign, {}, {}};
            QList<double> times;
            int rows = 0;
            for (int i = 0; i < (year ? 3 : 7); ++i) {
                t.start();
                rows = int(c.proc(db, q).rows.size());
                times << t.nsecsElapsed() / 1e6;
            }
            std::printf("%-28s %-5s %7d rows  p50 %8.1f ms  p95 %8.1f ms\n", c.name, year ? "year" : "month", rows,
                        percentile(times, 0.5), percentile(times, 0.95));
        }
    }
    return 0;
}
