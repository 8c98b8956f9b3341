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
#include "bench/ReminderSources.h"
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
    LargeShop::addReminderSources(db, o.members, o.goods, option(argc, argv, "--events", 20000), option(argc, argv, "--counter", 20000));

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
