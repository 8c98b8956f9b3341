// Stock on the large shop (LargeShop: five years of bills of every kind). Times opening the
// current stock on all goods, the movements of one goods over a year and the stock value over
// twelve months (p50, p95).
//
//   bench_stock [LargeShop options]
#include "bench/LargeShop.h"
#include "core/DataModule.h"
#include "database/SchemaManager.h"
#include "database/StockProcedures.h"
#include "stock/TfrmStock.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const LargeShop::Options o = LargeShop::Options::parse(argc, argv);
    QTemporaryDir dir;
    const ConnectionSettings settings = LargeShop::prepare(o, dir);
    {
        // A shop cached before the schema's latest indexes gets them, as an upgrade would.
        Database db(settings);
        db.open();
        QElapsedTimer up;
        up.start();
        SchemaManager(db).createOrUpgrade();
        db.exec("ANALYZE");
        std::printf("schema brought up to date in %.1f s\n", up.elapsed() / 1000.0);
    }
    LargeShop::openDataModule(settings);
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
    LargeShop::closeDataModule();
    return 0;
}
