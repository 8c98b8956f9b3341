// Money owed on the large shop (LargeShop): opening the payment picker on a provider's open
// purchases, and sp_S_UnPay for one wholesale member. Saves are timed by bench_paths.
//
//   bench_sales [LargeShop options]
#include "bench/LargeShop.h"
#include "core/DataModule.h"
#include "database/UnPay.h"
#include "purchasing/TfrmSelBuyUnPayBill.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The options are parsed from argc and argv before the shop is built, so any LargeShop option
    // on the command line shapes the data that every figure below is taken on.
    const LargeShop::Options o = LargeShop::Options::parse(argc, argv);
    QTemporaryDir dir;
    // dir lives until main returns, so whatever prepare places in it lasts the whole run;
    // sp_S_UnPay takes its connection from DM, so the data module must be open before either loop.
    LargeShop::openDataModule(LargeShop::prepare(o, dir));
    using LargeShop::percentile;
    QElapsedTimer t;

    QList<double> pickers;
    int listed = 0;
    // Each timing covers constructing, showing and one event pass of a fresh picker; listed keeps
    // only the last opening's row count.
    for (int i = 0; i < 5; ++i) {
        t.start();
        TfrmSelBuyUnPayBill picker;
        picker.PartnerID = "p1";
        picker.show();
        QApplication::processEvents();
        pickers << t.nsecsElapsed() / 1e6;
        listed = picker.rowCount();
    }
    std::printf("open payment picker:      p50 %7.1f ms  p95 %7.1f ms  (open bills: %d)\n", percentile(pickers, 0.5),
                percentile(pickers, 0.95), listed);

    QList<double> unpaid;
    int rows = 0;
    // Member numbers run 1 to 30 through i % 1000 + 1, so each of the thirty queries asks for a
    // different member.
    for (int i = 0; i < 30; ++i) {
        UnPay::Filter f;
        f.partner = LargeShop::memberID(i % 1000 + 1);
        t.start();
        // The filter is built before the timer starts, so only the query and counting its rows are
        // timed; rows keeps the last member's count.
        rows = sp_S_UnPay(DM->AdoConn(), f, 1).size();
        unpaid << t.nsecsElapsed() / 1e6;
    }
    std::printf("sp_S_UnPay for a member:  p50 %7.1f ms  p95 %7.1f ms  (rows: %d)\n", percentile(unpaid, 0.5),
                percentile(unpaid, 0.95), rows);
    LargeShop::closeDataModule();
    return 0;
}
