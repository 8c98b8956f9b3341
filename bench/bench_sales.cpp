// A large shop for sales: 20 000 goods, 300 000 sales lines (15 000 bills to 300 members),
// 60 000 purchase lines from one provider of which 10 000 bills are paid by 10 000 payment
// lines and 2 000 stay open, 10 000 receipt lines. Times saving a 20-line sale with the stock
// check, opening the payment picker on the provider's 2 000 open bills, and sp_S_UnPay for
// one member.
//
//   bench_sales [--pg "host=… dbname=…"] [--goods N]
//
// With --pg the named database is emptied and filled. Figures only; no pass or fail.
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/AccountSet.h"
#include "database/Effects.h"
#include "database/UnPay.h"
#include "purchasing/TfrmSelBuyUnPayBill.h"
#include "sales/SalesKinds.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

class QuietPrompt : public Prompt {
public:
    Answer show(const QString&, const QString&, Icon, Buttons b) override { return b == YesNoButtons ? Yes : Ok; }
};

double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(std::min<int>(v.size() - 1, int(p * v.size())));
}

QString goodsCode(int g) { return QString("G%1").arg(g, 6, 10, QChar('0')); }

void generate(Database& db, int goods)
{
    QElapsedTimer t;
    t.start();
    // Bulk load without the triggers, then install them and rebuild the kept values once.
    Effects::installTriggers(db, {});
    Database::Transaction tx(db);
    db.exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
    db.exec("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('bk1','901','银行')");
    for (int s = 1; s <= 3; ++s)
        db.exec("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES(?,?)", {QString("s%1").arg(s), QString("仓库%1").arg(s)});
    db.exec("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p1','001','供货商')");
    for (int c = 1; c <= 300; ++c)
        db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FEnable) VALUES(?,?,?,0)",
                {QString("c%1").arg(c), QString("K%1").arg(c, 5, 10, QChar('0')), QString("会员%1").arg(c)});
    for (int g = 1; g <= goods; ++g)
        db.exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice,FCostPrice)"
                " VALUES(?,?,?,'u1',?,1,?,?)",
                {QString::number(g), goodsCode(g), QString("商品%1").arg(g), QString("s%1").arg(g % 3 + 1), 20 + g % 90, 10.0});
    const QDate today = QDate::currentDate();
    auto day = [&](int i) { return today.addDays(-(i % 700)).toString(Qt::ISODate); };
    // Purchases: 12 000 bills of 5 lines; the first 10 000 paid in full.
    for (int b = 0; b < 12000; ++b) {
        const QString id = QString("BM%1").arg(b, 8, 10, QChar('0'));
        db.exec("INSERT INTO B_BuyMain(FBillID,FBillCode,FBillDate,FMakeTime,FProviderID,FAllMoney) VALUES(?,?,?,?,'p1',5000)",
                {id, id, day(b), day(b) + " 09:00:00"});
        for (int l = 1; l <= 5; ++l) {
            const int g = (b * 5 + l) % goods + 1;
            db.exec("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                    " VALUES(?,?,?,'u1','',?,100,10,1000)",
                    {id, l, QString::number(g), QString("s%1").arg(g % 3 + 1)});
        }
    }
    for (int p = 0; p < 500; ++p) {
        const QString id = QString("FK%1").arg(p, 8, 10, QChar('0'));
        db.exec("INSERT INTO B_AccountPay(FBillID,FBillCode,FBillDate,FProviderID,FPayType,FBankID,FAllMoney)"
                " VALUES(?,?,?,'p1','应付款','bk1',100000)", {id, id, day(p)});
        for (int l = 1; l <= 20; ++l) {
            const int b = p * 20 + l - 1;
            db.exec("INSERT INTO B_AccountPayList(FBillID,FListID,FBillType,FBuyBillID,FBuyBillCode,FAllMoney,FUnPayMoney,FPayMent,FRealMoney)"
                    " VALUES(?,?,'采购进货',?,?,5000,5000,5000,5000)",
                    {id, l, QString("BM%1").arg(b, 8, 10, QChar('0')), QString("BM%1").arg(b, 8, 10, QChar('0'))});
        }
    }
    // Sales: 15 000 bills of 20 lines; receipts settle the first 10 000.
    for (int b = 0; b < 15000; ++b) {
        const QString id = QString("XS%1").arg(b, 8, 10, QChar('0'));
        db.exec("INSERT INTO S_SellMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FAllMoney) VALUES(?,?,?,?,?,400)",
                {id, id, day(b), day(b) + " 10:00:00", QString("c%1").arg(b % 300 + 1)});
        for (int l = 1; l <= 20; ++l) {
            const int g = (b * 20 + l * 7) % goods + 1;
            db.exec("INSERT INTO S_SellList(FBillID,FListID,FGoodsID,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney,FCostPrice)"
                    " VALUES(?,?,?,'u1','',?,1,20,20,10)",
                    {id, l, QString::number(g), QString("s%1").arg(g % 3 + 1)});
        }
    }
    for (int r = 0; r < 10000; ++r) {
        const QString sale = QString("XS%1").arg(r, 8, 10, QChar('0'));
        const QString id = QString("SK%1").arg(r, 8, 10, QChar('0'));
        db.exec("INSERT INTO S_AccountPay(FBillID,FBillCode,FBillDate,FClientID,FPayType,FBankID,FAllMoney)"
                " VALUES(?,?,?,?,'应收款','bk1',400)", {id, id, day(r), QString("c%1").arg(r % 300 + 1)});
        db.exec("INSERT INTO S_AccountPayList(FBillID,FListID,FBillType,FSellBillID,FSellBillCode,FAllMoney,FUnPayMoney,FPayMent,FRealMoney)"
                " VALUES(?,1,'批发销售',?,?,400,400,400,400)", {id, sale, sale});
    }
    tx.commit();
    Effects::installTriggers(db);
    Effects::rebuild(db);
    std::printf("generated in %.1f s\n", t.elapsed() / 1000.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QString pg;
    int goods = 20000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString a = argv[i];
        if (a == "--pg") pg = argv[i + 1];
        else if (a == "--goods") goods = QString(argv[i + 1]).toInt();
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
        generate(db, goods);
        if (!pg.isEmpty()) db.exec("ANALYZE");
    }
    auto conn = std::make_unique<Database>(settings);
    conn->open();
    TDM::createFor(std::move(conn));
    DM->CurUserID = DM->CurRoleID = "1";
    QuietPrompt quiet;
    Prompt::install(&quiet);
    std::printf("backend: %s\n", pg.isEmpty() ? "SQLite" : "PostgreSQL");

    QList<double> saves;
    QElapsedTimer t;
    BillSession bill(SalesKinds::sell());
    bill.load();
    for (int run = 0; run < 30; ++run) {
        bill.add();
        bill.setHeader("FClientID", QString("c%1").arg(run % 300 + 1));
        for (int l = 0; l < 20; ++l)
            bill.enterCode(bill.lines().lineCount() - 1, "商品编号", goodsCode((run * 20 + l) * 13 % goods + 1));
        t.start();
        bill.save();
        saves << t.nsecsElapsed() / 1e6;
    }
    std::printf("save 20-line sale:        p50 %7.1f ms  p95 %7.1f ms\n", percentile(saves, 0.5), percentile(saves, 0.95));

    QList<double> pickers;
    int listed = 0;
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
    for (int i = 0; i < 30; ++i) {
        UnPay::Filter f;
        f.partner = QString("c%1").arg(i % 300 + 1);
        t.start();
        rows = sp_S_UnPay(DM->AdoConn(), f, 1).size();
        unpaid << t.nsecsElapsed() / 1e6;
    }
    std::printf("sp_S_UnPay for a member:  p50 %7.1f ms  p95 %7.1f ms  (rows: %d)\n", percentile(unpaid, 0.5),
                percentile(unpaid, 0.95), rows);
    Prompt::install(nullptr);
    TDM::destroy();
    return 0;
}
