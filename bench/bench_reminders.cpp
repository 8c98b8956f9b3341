// The reminder lists on the large shop (LargeShop), with the member records carrying their
// inspection, insurance, vehicle-tax and birth days, every fifth service a maintenance item
// (one in ten of those a car wash), front-counter sales of maintenance items, hand-entered
// events and return calls on record for half of the repair orders. Times the due list
// ("事件提醒", sp_Sys_Hint) unfiltered and by member name, and the summary ("日常提醒汇总",
// sp_Sys_QryHint) over a month and over everything (p50, p95).
//
//   bench_reminders [LargeShop options: --pg "host=… dbname=…" --members N --scale F --fresh]
//                   [--events N] [--counter N]
//
// Wall times suffer on a busy machine; the process's CPU time is printed beside them.
// Figures only; no pass or fail.
#include "bench/LargeShop.h"
#include "core/DataModule.h"
#include "database/Reminders.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QTemporaryDir>
#include <sys/resource.h>

using LargeShop::percentile;

namespace {

int option(int argc, char* argv[], const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QString(argv[i]) == QLatin1String(name)) return QString(argv[i + 1]).toInt();
    return fallback;
}

QString day(const QDate& d) { return d.toString(Qt::ISODate); }

// The reminder sources the generated shop lacks, spread around today.
void addReminderSources(Database& db, int members, int goods, int events, int counterSales)
{
    QElapsedTimer t;
    t.start();
    const QDate today = QDate::currentDate();
    Database::Transaction tx(db);
    for (int c = 1; c <= members; ++c) {
        // Validity days within a year from ~today, births over forty years (29 February included).
        const QDate born = c % 997 == 0 ? QDate(1988, 2, 29) : QDate(1960, 1, 1).addDays(c * 37 % 14600);
        db.exec("UPDATE Bs_ClientInfo SET FNSDate=?, FBXDate=?, FBizDate=?, FCCDate=?, FSRDate=?, FPhone=? WHERE FClientID=?",
                {day(today.addDays(c * 7 % 365 - 30)), day(today.addDays(c * 11 % 365 - 30)), day(today.addDays(c * 13 % 365 - 30)),
                 day(today.addDays(c * 17 % 365 - 30)), day(born), QString("020-%1").arg(c, 8, 10, QChar('0')),
                 LargeShop::memberID(c)});
    }
    // Every fifth service is a maintenance item with an interval of 30 to 180 days; one in
    // ten of them is a car wash.
    db.exec("UPDATE Bs_GoodsInfo SET FIsFoster=0, FFoster=0");
    int items = 0;
    for (int g = 50; g <= goods; g += 50, ++items)
        db.exec("UPDATE Bs_GoodsInfo SET FIsFoster=1, FFoster=?, FGoodsName=? WHERE FGoodsID=?",
                {30 + g % 6 * 30, g % 500 == 0 ? QString("精致洗车%1").arg(g) : QString("保养项目%1").arg(g), QString::number(g)});
    // Front-counter sales of maintenance items over the last year.
    for (int s = 0; s < counterSales; ++s) {
        const QString id = QString("LSR%1").arg(s, 7, 10, QChar('0'));
        const QString on = day(today.addDays(-(s % 365)));
        const int g = 50 * (s % std::max(1, items) + 1);
        db.exec("INSERT INTO S_PosMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FStockID,FAllMoney) VALUES(?,?,?,?,?,'s1',80)",
                {id, id, on, on + " 10:00:00", LargeShop::memberID(s * 13 % members + 1)});
        db.exec("INSERT INTO S_PosList(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                " VALUES(?,1,?,?,'u1','','s1',1,80,80)",
                {id, QString::number(g), LargeShop::goodsCode(g)});
    }
    for (int e = 0; e < events; ++e) {
        const QString id = QString("SJR%1").arg(e, 7, 10, QChar('0'));
        db.exec("INSERT INTO S_Event(FBillID,FBillCode,FBillDate,FClientID,FHintDate,FUserName,FRemark) VALUES(?,?,?,?,?,'员工1',?)",
                {id, id, day(today.addDays(-(e % 400))), LargeShop::memberID(e * 7 % members + 1),
                 day(today.addDays(e % 400 - 200)), QString("提醒客户到店事项%1").arg(e)});
    }
    // Return calls on record for every second repair order.
    const QList<QSqlRecord> orders = db.rows("SELECT FBillCode, FOutDate FROM WX_ServiceMain ORDER BY FBillID");
    for (int i = 0; i < orders.size(); i += 2)
        db.exec("INSERT INTO WX_ReturnCall(FBillID,FBillDate,FWXBillCode,FWXBillDate) VALUES(?,?,?,?)",
                {QString("HFR%1").arg(i, 7, 10, QChar('0')), orders[i].value(1), orders[i].value(0), orders[i].value(1)});
    tx.commit();
    db.exec("ANALYZE");
    std::printf("reminder sources: %d members dated, %d maintenance items, %d counter sales, %d events, %lld return calls"
                " in %.1f s\n",
                members, items, counterSales, events, qlonglong((orders.size() + 1) / 2), t.elapsed() / 1000.0);
    std::fflush(stdout);
}

// CPU time of this process in ms (on SQLite all the work; on PostgreSQL the client's share).
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

template <typename F>
void time(const char* what, int runs, F run)
{
    QElapsedTimer t;
    QList<double> ms, cpu;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        const double c0 = cpuMs();
        t.start();
        rows = run(i);
        ms << t.nsecsElapsed() / 1e6;
        cpu << cpuMs() - c0;
    }
    std::printf("%-44s %6d rows  p50 %8.1f ms  p95 %8.1f ms  (cpu p50 %7.1f ms)\n", what, rows, percentile(ms, 0.5),
                percentile(ms, 0.95), percentile(cpu, 0.5));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const LargeShop::Options o = LargeShop::Options::parse(argc, argv);
    QTemporaryDir dir;
    LargeShop::openDataModule(LargeShop::prepare(o, dir));
    Database& db = DM->AdoConn();
    addReminderSources(db, o.members, o.goods, option(argc, argv, "--events", 20000), option(argc, argv, "--counter", 20000));

    const QDate today = QDate::currentDate();
    time("sp_Sys_Hint, no filter (start-up, pass)", 20, [&](int i) {
        return int(sp_Sys_Hint(db, {}, today.addDays(i % 5)).size());
    });
    time("sp_Sys_Hint, member name \"会员12\"", 20, [&](int) {
        Reminders::Filter f;
        f.clientName = QStringLiteral("会员12");
        return int(sp_Sys_Hint(db, f, today).size());
    });
    // Each kind alone, to see where the time goes.
    for (const QString& kind : Reminders::kinds()) {
        const QByteArray what = QString("  sp_Sys_Hint, kind %1").arg(kind).toUtf8();
        time(what.constData(), 10, [&](int) {
            Reminders::Filter f;
            f.type = kind;
            return int(sp_Sys_Hint(db, f, today).size());
        });
    }
    time("sp_Sys_QryHint, one month", 10, [&](int i) {
        Reminders::Filter f;
        f.from = today.addMonths(i % 3);
        f.to = f.from.addMonths(1).addDays(-1);
        return int(sp_Sys_QryHint(db, f, today).size());
    });
    time("sp_Sys_QryHint, all dates", 5, [&](int) { return int(sp_Sys_QryHint(db, {}, today).size()); });
    LargeShop::closeDataModule();
    return 0;
}
