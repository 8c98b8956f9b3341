// The front counter on the large shop (bench/LargeShop.h; member c1 is the regular with
// hundreds of visits). Times finding a member by card number until the panel and the last
// visits are shown, saving a 10-line sale with its payment (and, in the same run, the raw
// floor: the same rows by plain bound statements in one transaction), and loading the regular
// into the window.
//
//   bench_pos [LargeShop options]
//
// Figures only; no pass or fail.
#include "bench/LargeShop.h"
#include "core/BillSession.h"
#include "core/ChargeRules.h"
#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "frontcounter/PosKinds.h"
#include "frontcounter/TfrmPosMain.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <QTemporaryDir>

namespace {

class CashCharge : public ChargeService {
public:
    std::optional<Charge::Result> collect(double due, double balance) override
    {
        Charge::State s = Charge::open(due, balance);
        if (Charge::check(s)) return std::nullopt;
        return Charge::result(s);
    }
};

void report(const char* what, const QList<double>& v, const QString& extra = {})
{
    std::printf("%-36s p50 %7.1f ms  p95 %7.1f ms %s\n", what, LargeShop::percentile(v, 0.5), LargeShop::percentile(v, 0.95),
                qPrintable(extra));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const LargeShop::Options o = LargeShop::Options::parse(argc, argv);
    QTemporaryDir dir;
    LargeShop::openDataModule(LargeShop::prepare(o, dir));
    DM->CurUserName = "admin";
    DM->MoneyMark = "10";
    CashCharge charge;
    ChargeService::install(&charge);
    QElapsedTimer t;

    TfrmPosMain window;
    window.show();
    QApplication::processEvents();
    QList<double> find;
    for (int i = 0; i < 40; ++i) {
        t.start();
        window.findMember(LargeShop::cardNumber(1000 + i * 997 % (o.members - 1000)));
        QApplication::processEvents();
        find << t.nsecsElapsed() / 1e6;
    }
    report("card number to member panel:", find);

    QList<double> heavy;
    for (int i = 0; i < 20; ++i) {
        window.clearMember();
        t.start();
        window.loadMember("c1");
        QApplication::processEvents();
        heavy << t.nsecsElapsed() / 1e6;
    }
    report("the regular with his visits shown:", heavy);

    QList<double> saves, floors;
    // Goods the default warehouse holds, so that every sale is stored.
    QStringList codes;
    for (const QSqlRecord& r : DM->OpenSQL("SELECT G.FGoodsCode FROM C_StockMain S JOIN Bs_GoodsInfo G ON G.FGoodsID=S.FGoodsID"
                                           " WHERE S.FStockID='s1' AND S.FAmount>=2 ORDER BY G.FGoodsCode"))
        codes << r.value(0).toString();
    if (codes.size() < 300) {
        std::fprintf(stderr, "only %d goods in stock\n", int(codes.size()));
        return 1;
    }
    int refused = 0;
    BillSession bill(PosKinds::sale());
    for (int run = 0; run < 30; ++run) {
        if (bill.isEditing()) bill.cancel();
        PosKinds::start(bill, LargeShop::memberID(2 + run));
        for (int l = 0; l < 10; ++l)
            bill.enterCode(bill.lines().lineCount() - 1, "商品编号", codes.at((run * 10 + l) * 7 % codes.size()));
        PosKinds::updateTotals(bill);
        t.start();
        const bool stored = bill.save();
        saves << t.nsecsElapsed() / 1e6;
        if (!stored || DM->QueryValue("SELECT count(*) FROM S_PosList WHERE FBillID=?", {bill.billID()}) != "10") ++refused;

        // The floor: the same header and lines by plain bound statements in one transaction.
        Database& db = DM->AdoConn();
        const QString id = QString("RAW%1").arg(run);
        t.start();
        {
            Database::Transaction tx(db);
            db.exec("INSERT INTO S_PosMain(FBillID,FBillCode,FBillDate,FMakeTime,FUserName,FClientID,FStockID,FDiscount,FAllMoney,"
                    "FCardMoney,FCashMoney,FZeroMoney,FPayMoney,FBankID,FMoneyMark,FAllMark) VALUES(?,?,?,?,'admin',?,'s1',100,300,300,0,0,300,'',10,30)",
                    {id, id, QDate::currentDate().toString(Qt::ISODate), QDate::currentDate().toString(Qt::ISODate) + " 12:00:00",
                     LargeShop::memberID(2 + run)});
            for (int l = 1; l <= 10; ++l)
                db.exec("INSERT INTO S_PosList(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney,FCostPrice)"
                        " VALUES(?,?,?,?,'u1','','s1',1,30,30,10)",
                        {id, l, QString::number(l * 7), LargeShop::goodsCode(l * 7)});
            tx.commit();
        }
        floors << t.nsecsElapsed() / 1e6;
    }
    report("save 10-line sale with payment:", saves, refused ? QString("(%1 saves refused!)").arg(refused) : QString());
    report("  raw floor (same rows, bound):", floors);

    ChargeService::install(nullptr);
    LargeShop::closeDataModule();
    return 0;
}
