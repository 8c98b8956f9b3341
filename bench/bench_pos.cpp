// The front counter on a large shop: 20 000 goods with 100 000 purchase lines, 50 000 members
// and 100 000 front-counter sales of 3 lines (one member with 500 visits). Times finding a
// member by card number until the panel and the last visits are shown, saving a 10-line sale
// with its payment (and, in the same run, the raw floor: the same rows by plain bound
// statements in one transaction), and loading the member with 500 visits into the window.
//
//   bench_pos [--pg "host=… dbname=…"]
//
// With --pg the named database is emptied and filled. Figures only; no pass or fail.
#include "bench/LargeShop.h"
#include "core/BillSession.h"
#include "core/ChargeRules.h"
#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "frontcounter/PosKinds.h"
#include "frontcounter/TfrmPosMain.h"

#include <QApplication>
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

QString card(int c) { return QString("K%1").arg(c, 6, 10, QChar('0')); }

void addMembersAndSales(Database& db, int members, int sales)
{
    QElapsedTimer t;
    t.start();
    Effects::installTriggers(db, {});
    Database::Transaction tx(db);
    if (!db.exists("SELECT 1 FROM Bs_BankInfo WHERE FBankID='001'"))
        db.exec("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('001','001','现金')");
    db.exec("UPDATE Bs_StockInfo SET FDefault=1 WHERE FStockID='s1'");
    for (int c = 1; c <= members; ++c)
        db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FEnable,FFirstMoney) VALUES(?,?,?,'1',0,?)",
                {QString("c%1").arg(c), card(c), QString("会员%1").arg(c), 100000.0});
    const QDate today = QDate::currentDate();
    for (int b = 0; b < sales; ++b) {
        // Member c1 has 500 visits; the rest spread over all members.
        const QString client = b < 500 ? QStringLiteral("c1") : QString("c%1").arg(b % members + 1);
        const QString day = today.addDays(-(b % 700)).toString(Qt::ISODate);
        const QString id = QString("LS%1").arg(b, 8, 10, QChar('0'));
        db.exec("INSERT INTO S_PosMain(FBillID,FBillCode,FBillDate,FMakeTime,FUserName,FClientID,FStockID,FDiscount,FAllMoney,"
                "FCardMoney,FCashMoney,FZeroMoney,FPayMoney,FBankID,FMoneyMark,FAllMark) VALUES(?,?,?,?,'admin',?,'s1',100,90,90,0,0,90,'',10,9)",
                {id, id, day, day + " 10:00:00", client});
        for (int l = 1; l <= 3; ++l) {
            const int g = (b * 3 + l * 11) % 20000 + 1;
            db.exec("INSERT INTO S_PosList(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney,FCostPrice)"
                    " VALUES(?,?,?,?,'u1','','s1',1,30,30,10)",
                    {id, l, QString::number(g), QString("G%1").arg(g, 6, 10, QChar('0'))});
        }
    }
    tx.commit();
    Effects::installTriggers(db);
    Effects::rebuild(db);
    std::printf("added %d members, %d front-counter sales in %.1f s\n", members, sales, t.elapsed() / 1000.0);
}

void report(const char* what, const QList<double>& v, const QString& extra = {})
{
    std::printf("%-36s p50 %7.1f ms  p95 %7.1f ms %s\n", what, LargeShop::percentile(v, 0.5), LargeShop::percentile(v, 0.95),
                qPrintable(extra));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QString pg;
    for (int i = 1; i + 1 < argc; i += 2)
        if (QString(argv[i]) == "--pg") pg = argv[i + 1];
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
        LargeShop::generate(db, 20000, 100000);
        addMembersAndSales(db, 50000, 100000);
        if (!pg.isEmpty()) db.exec("ANALYZE");
    }
    auto conn = std::make_unique<Database>(settings);
    conn->open();
    TDM::createFor(std::move(conn));
    DM->CurUserID = DM->CurRoleID = "1";
    DM->CurUserName = "admin";
    DM->MoneyMark = "10";
    LargeShop::QuietPrompt quiet;
    Prompt::install(&quiet);
    CashCharge charge;
    ChargeService::install(&charge);
    std::printf("backend: %s\n", pg.isEmpty() ? "SQLite" : "PostgreSQL");
    QElapsedTimer t;

    TfrmPosMain window;
    window.show();
    QApplication::processEvents();
    QList<double> find;
    for (int i = 0; i < 40; ++i) {
        t.start();
        window.findMember(card(1000 + i * 997 % 49000));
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
    report("member with 500 visits shown:", heavy);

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
        PosKinds::start(bill, QString("c%1").arg(2 + run));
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
                     QString("c%1").arg(2 + run)});
            for (int l = 1; l <= 10; ++l)
                db.exec("INSERT INTO S_PosList(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney,FCostPrice)"
                        " VALUES(?,?,?,?,'u1','','s1',1,30,30,10)",
                        {id, l, QString::number(l * 7), QString("G%1").arg(l * 7, 6, 10, QChar('0'))});
            tx.commit();
        }
        floors << t.nsecsElapsed() / 1e6;
    }
    report("save 10-line sale with payment:", saves, refused ? QString("(%1 saves refused!)").arg(refused) : QString());
    report("  raw floor (same rows, bound):", floors);

    ChargeService::install(nullptr);
    Prompt::install(nullptr);
    return 0;
}
