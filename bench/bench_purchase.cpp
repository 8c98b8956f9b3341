// A large shop: 20 000 goods, 3 warehouses, 300 000 purchase lines (3 000 bills this month).
// Times saving a 20-line purchase with the stock check and the price-rise question (p50, p95)
// beside the raw floor (the same header and 20 lines written by plain bound INSERTs in one
// transaction, measured in the same run), opening the purchase window on the month, opening
// the goods selector from it, and code entry of one line.
//
//   bench_purchase [--pg "host=… dbname=…"] [--goods N] [--lines N]
//
// With --pg the named database is emptied and filled. Figures only; no pass or fail.
#include "bench/LargeShop.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/AccountSet.h"
#include "database/Effects.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/TfrmBuyMain.h"
#include "masterdata/selection/TfrmSelGoods.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using LargeShop::percentile;
using LargeShop::QuietPrompt;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QString pg;
    int goods = 20000, lines = 300000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString a = argv[i];
        if (a == "--pg") pg = argv[i + 1];
        else if (a == "--goods") goods = QString(argv[i + 1]).toInt();
        else if (a == "--lines") lines = QString(argv[i + 1]).toInt();
    }
    QTemporaryDir dir;
    ConnectionSettings settings = pg.isEmpty() ? ConnectionSettings::sqlite(dir.filePath("bench.db"))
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
        LargeShop::generate(db, goods, lines);
        if (!pg.isEmpty()) db.exec("ANALYZE");
    }
    auto conn = std::make_unique<Database>(settings);
    conn->open();
    TDM::createFor(std::move(conn));
    DM->CurUserID = DM->CurRoleID = "1";
    QuietPrompt quiet;
    Prompt::install(&quiet);
    std::printf("backend: %s\n", pg.isEmpty() ? "SQLite" : "PostgreSQL");

    QList<double> saves, entries;
    QElapsedTimer t;
    BillSession bill(PurchaseKinds::buy());
    bill.load();
    for (int run = 0; run < 30; ++run) {
        bill.add();
        bill.setHeader("FProviderID", "p1");
        for (int l = 0; l < 20; ++l) {
            const int row = bill.lines().lineCount() - 1;
            t.start();
            bill.enterCode(row, "商品编号", QString("G%1").arg((run * 20 + l) * 13 % goods + 1, 6, 10, QChar('0')));
            entries << t.nsecsElapsed() / 1e6;
        }
        t.start();
        bill.save();
        saves << t.nsecsElapsed() / 1e6;
    }
    // The raw floor: the same rows by plain bound statements in one transaction.
    QList<double> floors;
    Database& db = DM->AdoConn();
    for (int run = 0; run < 30; ++run) {
        const QString id = QString("RAW%1").arg(run, 6, 10, QChar('0'));
        t.start();
        Database::Transaction tx(db);
        db.exec("INSERT INTO B_BuyMain(FBillID,FBillCode,FBillDate,FMakeTime,FProviderID,FAllMoney) VALUES(?,?,?,?,'p1',1000)",
                {id, id, QDate::currentDate().toString(Qt::ISODate), QDate::currentDate().toString(Qt::ISODate) + " 10:00:00"});
        for (int l = 1; l <= 20; ++l) {
            const int g = (run * 20 + l) * 13 % goods + 1;
            db.exec("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FGoodsCode,FBarCode,FUnitID,FColourID,FStockID,FAmount,FPrice,"
                    "FAllMoney) VALUES(?,?,?,?,?,'u1','',?,1,?,?)",
                    {id, l, QString::number(g), QString("G%1").arg(g, 6, 10, QChar('0')), QString("69%1").arg(g, 10, 10, QChar('0')),
                     QString("s%1").arg(g % 3 + 1), 10.0, 10.0});
        }
        tx.commit();
        floors << t.nsecsElapsed() / 1e6;
    }
    std::printf("save 20-line purchase:  p50 %7.1f ms  p95 %7.1f ms\n", percentile(saves, 0.5), percentile(saves, 0.95));
    std::printf("raw floor (same rows):  p50 %7.1f ms  p95 %7.1f ms\n", percentile(floors, 0.5), percentile(floors, 0.95));
    std::printf("code entry of a line:   p50 %7.1f ms  p95 %7.1f ms\n", percentile(entries, 0.5), percentile(entries, 0.95));

    QList<double> opens;
    for (int i = 0; i < 5; ++i) {
        t.start();
        TfrmBuyMain window;
        window.show();
        QApplication::processEvents();
        opens << t.nsecsElapsed() / 1e6;
    }
    QList<double> selectors;
    {
        TfrmBuyMain window;
        window.show();
        QApplication::processEvents();
        for (int i = 0; i < 5; ++i) {
            t.start();
            TfrmSelGoods selector(&window);
            selector.setCallerKey("frmBuyMain");
            selector.show();
            QApplication::processEvents();
            selectors << t.nsecsElapsed() / 1e6;
        }
    }
    std::printf("open goods selector:    p50 %7.1f ms  p95 %7.1f ms\n", percentile(selectors, 0.5), percentile(selectors, 0.95));
    std::printf("open purchase window:   p50 %7.1f ms  p95 %7.1f ms  (bills this month: %s)\n", percentile(opens, 0.5),
                percentile(opens, 0.95),
                qPrintable(DM->QueryValue("SELECT COUNT(*) FROM B_BuyMain WHERE FBillDate>=?",
                                          {QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).toString(Qt::ISODate)})));
    Prompt::install(nullptr);
    TDM::destroy();
    return 0;
}
