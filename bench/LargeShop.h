#pragma once
// The large shop every benchmark runs on: 20 000 goods, 50 000 members with cards and cars,
// and five years of bills of every kind, about 1 000 000 lines in all. The bills are written
// by multi-row INSERTs with the triggers off; then the triggers go back on, the kept values
// are rebuilt once and the account set is checked.
//
// Every benchmark takes the same options:
//   --pg "host=… dbname=…"   fill that PostgreSQL database (emptied first) instead of SQLite
//   --goods N --members N    master rows (default 20 000 and 50 000)
//   --scale F                bill counts times F (default 1; 0.05 for a quick run)
//   --fresh                  regenerate the SQLite shop instead of using the cached file
//
// On SQLite the generated file is cached (bench-cache/ beside the build's bin/, or
// $QARVO_BENCH_CACHE), keyed by the generator's version, the schema version and the options;
// each run works on a copy.
#include "core/Prompt.h"
#include "database/Database.h"
#include "database/Effects.h"

#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace LargeShop {

struct Options {
    QString pg;
    int goods = 20000;
    int members = 50000;
    double scale = 1.0;
    bool fresh = false;
    static Options parse(int argc, char* argv[]);
    bool postgres() const { return !pg.isEmpty(); }
};

// Codes of the generated master rows, for benchmarks that type them.
QString goodsCode(int g);   // "G000001"; every tenth goods is a service
QString cardNumber(int c);  // member c's card number (its code)
QString plate(int c);       // member c's car
QString memberName(int c);
QString memberID(int c);    // "c1"

// Fills an empty account set of `settings` (schema already created), prints the counts,
// the time and the result of the check. Returns false when the check is not clean.
bool generate(Database& db, const Options& options);

// Creates the account set and fills it, or copies the cached SQLite file into `dir`.
// Returns the settings to connect with; prints what it did.
ConnectionSettings prepare(const Options& options, const QTemporaryDir& dir);

// Opens the data module on `settings` as the administrator with a prompt that answers yes.
void openDataModule(const ConnectionSettings& settings);
void closeDataModule();

class QuietPrompt : public Prompt {
public:
    Answer show(const QString&, const QString&, Icon, Buttons b) override { return b == YesNoButtons ? Yes : Ok; }
};

double percentile(QList<double> v, double p);

// The small purchases-only shop some benchmarks still build their own bills on: goods,
// warehouses, a provider and purchase bills of 20 lines over `days` days before today (the
// last `thisMonth` bills in this month), loaded without the triggers and rebuilt once.
inline void generate(Database& db, int goods, int lines, int days = 700, int thisMonth = 3000)
{
    QElapsedTimer t;
    t.start();
    Effects::installTriggers(db, {});
    Database::Transaction tx(db);
    db.exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
    for (int s = 1; s <= 3; ++s)
        db.exec("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES(?,?)", {QString("s%1").arg(s), QString("仓库%1").arg(s)});
    db.exec("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p1','001','供货商')");
    for (int g = 1; g <= goods; ++g)
        db.exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice)"
                " VALUES(?,?,?,?,'u1',?,1,?)",
                {QString::number(g), QString("G%1").arg(g, 6, 10, QChar('0')), QString("69%1").arg(g, 10, 10, QChar('0')),
                 QString("商品%1").arg(g), QString("s%1").arg(g % 3 + 1), 10 + g % 90});
    const QDate today = QDate::currentDate();
    const int bills = lines / 20;
    for (int b = 0; b < bills; ++b) {
        const QDate day = b >= bills - thisMonth ? QDate(today.year(), today.month(), 1).addDays(b % 28 % today.day())
                                                 : today.addDays(-40 - (b % days));
        const QString id = QString("BM%1").arg(b, 8, 10, QChar('0'));
        db.exec("INSERT INTO B_BuyMain(FBillID,FBillCode,FBillDate,FMakeTime,FProviderID,FPayMoney) VALUES(?,?,?,?,'p1',0)",
                {id, id, day.toString(Qt::ISODate), day.toString(Qt::ISODate) + " 09:00:00"});
        for (int l = 1; l <= 20; ++l) {
            const int g = (b * 20 + l * 37) % goods + 1;
            db.exec("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                    " VALUES(?,?,?,?,'u1','',?,?,?,?)",
                    {id, l, QString::number(g), QString("G%1").arg(g, 6, 10, QChar('0')), QString("s%1").arg(g % 3 + 1), 5.0,
                     10.0, 50.0});
        }
    }
    tx.commit();
    Effects::installTriggers(db);
    Effects::rebuild(db);
    std::printf("generated %d goods, %d lines in %.1f s\n", goods, bills * 20, t.elapsed() / 1000.0);
}


} // namespace LargeShop
