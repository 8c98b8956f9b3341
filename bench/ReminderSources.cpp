/*
 * Adds reminder data to an already generated shop in one transaction: dates and phone numbers for
 * members 1 to `members`, maintenance intervals on every fiftieth goods, front-counter sales of
 * those goods, events, and return calls for half the repair orders. Every value comes from the
 * loop counter by modular arithmetic, so a rerun writes the same rows relative to the current
 * date. After the commit it runs ANALYZE and prints the counts and the elapsed time.
 */
#include "bench/ReminderSources.h"

#include "bench/LargeShop.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {
QString day(const QDate& d) { return d.toString(Qt::ISODate); }
} // namespace

// The reminder sources the generated shop lacks, spread around today.
void LargeShop::addReminderSources(Database& db, int members, int goods, int events, int counterSales)
{
    QElapsedTimer t;
    t.start();
    const QDate today = QDate::currentDate();
    Database::Transaction tx(db);
    for (int c = 1; c <= members; ++c) {
        // Validity days within a year from ~today, births over forty years (29 February included).
        const QDate born = c % 997 == 0 ? QDate(1988, 2, 29) : QDate(1960, 1, 1).addDays(c * 37 % 14600);
        // Dates fall between 30 days ago and 334 days ahead; for c=10, 10*7 % 365 - 30 = 40 days
        // from today. The phone number is zero-padded to eight digits.
        db.exec("UPDATE Bs_ClientInfo SET FNSDate=?, FBXDate=?, FBizDate=?, FCCDate=?, FSRDate=?, FPhone=? WHERE FClientID=?",
                {day(today.addDays(c * 7 % 365 - 30)), day(today.addDays(c * 11 % 365 - 30)), day(today.addDays(c * 13 % 365 - 30)),
                 day(today.addDays(c * 17 % 365 - 30)), day(born), QString("020-%1").arg(c, 8, 10, QChar('0')),
                 LargeShop::memberID(c)});
    }
    // Every fifth service is a maintenance item with an interval of 30 to 180 days; one in
    // ten of them is a car wash.
    db.exec("UPDATE Bs_GoodsInfo SET FIsFoster=0, FFoster=0");
    // Counts the goods marked below: with 20 000 goods, g = 50, 100, … 20 000 gives 400 items. The
    // interval 30 + g%6*30 runs from 30 to 180 days (g=50 → 90), and g%500==0 makes one in ten a
    // car wash.
    int items = 0;
    for (int g = 50; g <= goods; g += 50, ++items)
        db.exec("UPDATE Bs_GoodsInfo SET FIsFoster=1, FFoster=?, FGoodsName=? WHERE FGoodsID=?",
                {30 + g % 6 * 30, g % 500 == 0 ? QString("精致洗车%1").arg(g) : QString("保养项目%1").arg(g), QString::number(g)});
    // Front-counter sales of maintenance items over the last year.
    for (int s = 0; s < counterSales; ++s) {
        // Keys are padded to seven digits (s=42 → LSR0000042), and the member is s*13 % members +
        // 1, always within 1..members.
        const QString id = QString("LSR%1").arg(s, 7, 10, QChar('0'));
        const QString on = day(today.addDays(-(s % 365)));
        // Cycles through the marked goods (s=0 → 50, s=1 → 100); max(1, items) avoids a modulo by
        // zero when goods is below 50.
        const int g = 50 * (s % std::max(1, items) + 1);
        db.exec("INSERT INTO S_PosMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FStockID,FAllMoney) VALUES(?,?,?,?,?,'s1',80)",
                {id, id, on, on + " 10:00:00", LargeShop::memberID(s * 13 % members + 1)});
        db.exec("INSERT INTO S_PosList(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                " VALUES(?,1,?,?,'u1','','s1',1,80,80)",
                {id, QString::number(g), LargeShop::goodsCode(g)});
    }
    // Bill dates go back up to 399 days, and hint dates run from 200 days before today to 199 days
    // after.
    for (int e = 0; e < events; ++e) {
        const QString id = QString("SJR%1").arg(e, 7, 10, QChar('0'));
        db.exec("INSERT INTO S_Event(FBillID,FBillCode,FBillDate,FClientID,FHintDate,FUserName,FRemark) VALUES(?,?,?,?,?,'员工1',?)",
                {id, id, day(today.addDays(-(e % 400))), LargeShop::memberID(e * 7 % members + 1),
                 day(today.addDays(e % 400 - 200)), QString("提醒客户到店事项%1").arg(e)});
    }
    // Return calls on record for every second repair order.
    const QList<QSqlRecord> orders = db.rows("SELECT FBillCode, FOutDate FROM WX_ServiceMain ORDER BY FBillID");
    // Takes only even indexes, giving ceil(n/2) rows; this matches the (size+1)/2 that is printed.
    // The order's FOutDate serves as both the call date and the order date.
    for (int i = 0; i < orders.size(); i += 2)
        db.exec("INSERT INTO WX_ReturnCall(FBillID,FBillDate,FWXBillCode,FWXBillDate) VALUES(?,?,?,?)",
                {QString("HFR%1").arg(i, 7, 10, QChar('0')), orders[i].value(1), orders[i].value(0), orders[i].value(1)});
    tx.commit();
    // Runs after the commit so the planner's statistics cover the new rows.
    db.exec("ANALYZE");
    std::printf("reminder sources: %d members dated, %d maintenance items, %d counter sales, %d events, %lld return calls"
                " in %.1f s\n",
                members, items, counterSales, events, qlonglong((orders.size() + 1) / 2), t.elapsed() / 1000.0);
    std::fflush(stdout);
}

