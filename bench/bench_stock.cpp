// A large shop with five years of stock-moving lines (1 000 000 purchase lines, 20 000 goods,
// 3 warehouses). Times opening the current stock on all goods, the movements of one goods over
// a year and the stock value over twelve months (p50, p95).
//
//   bench_stock [--pg "host=… dbname=…"] [--goods N] [--lines N]
//
// With --pg the named database is emptied and filled. Figures only; no pass or fail.
#include "bench/LargeShop.h"
#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "database/StockProcedures.h"
#include "stock/TfrmStock.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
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
    {
        Database db(settings);
        QString error;
        if (!db.open(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        if (!pg.isEmpty()) db.exec("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
        AccountSet::createOrUpgrade(db, "pw");
        LargeShop::generate(db, goods, lines, 5 * 365, 0);
        if (!pg.isEmpty()) db.exec("ANALYZE");
    }
    auto conn = std::make_unique<Database>(settings);
    conn->open();
    TDM::createFor(std::move(conn));
    DM->CurUserID = DM->CurRoleID = "1";
    LargeShop::QuietPrompt quiet;
    Prompt::install(&quiet);
    std::printf("backend: %s\n", pg.isEmpty() ? "SQLite" : "PostgreSQL");
    QElapsedTimer t;

    QList<double> opens;
    for (int i = 0; i < 5; ++i) {
        t.start();
        TfrmStock window;
        window.show();
        QApplication::processEvents();
        opens << t.nsecsElapsed() / 1e6;
    }
    QList<double> ledgers, values;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 10; ++i) {
        t.start();
        const ProcedureRows rows = Sp_C_StockList(DM->AdoConn(), {today.addYears(-1), today, QString::number(1 + i * 97), {}});
        ledgers << t.nsecsElapsed() / 1e6;
        if (i == 0) std::printf("movements of one goods over a year: %d rows\n", int(rows.rows.size()));
    }
    for (int i = 0; i < 5; ++i) {
        t.start();
        Sp_C_StockMoney(DM->AdoConn(), {today.addMonths(-11), today, {}});
        values << t.nsecsElapsed() / 1e6;
    }
    using LargeShop::percentile;
    std::printf("open current stock (all goods): p50 %7.1f ms  p95 %7.1f ms\n", percentile(opens, 0.5), percentile(opens, 0.95));
    std::printf("Sp_C_StockList, one goods, a year: p50 %7.1f ms  p95 %7.1f ms\n", percentile(ledgers, 0.5), percentile(ledgers, 0.95));
    std::printf("Sp_C_StockMoney, twelve months:    p50 %7.1f ms  p95 %7.1f ms\n", percentile(values, 0.5), percentile(values, 0.95));
    Prompt::install(nullptr);
    TDM::destroy();
    return 0;
}
