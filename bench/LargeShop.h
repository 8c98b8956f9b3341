#pragma once
// The generated large shop of the benchmarks: goods, warehouses, a provider and purchase
// bills of 20 lines spread over `days` days before today (the last `thisMonth` bills in this
// month), loaded without the triggers and rebuilt once.
#include "core/Prompt.h"
#include "database/Database.h"
#include "database/Effects.h"

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace LargeShop {

class QuietPrompt : public Prompt {
public:
    Answer show(const QString&, const QString&, Icon, Buttons b) override { return b == YesNoButtons ? Yes : Ok; }
};

inline double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(std::min<int>(v.size() - 1, int(p * v.size())));
}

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
