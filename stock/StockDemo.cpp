/*
 * Seeds demo stock data by driving BillSession as the stock windows would. One function writes an
 * initial stock bill that is then audited; the other writes two transfers, a loss, an overflow and
 * a stocktaking. Each function returns at once if its main table already has rows, so running it
 * again adds nothing. The helpers share one pattern: start opens a new bill with its date, user
 * and remark, and enter fills the last grid line with a goods code and an amount. Both functions
 * are registered as demo steps, with the numbers 45 and 60.
 */
#include "stock/StockDemo.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "stock/StockInitAudit.h"
#include "stock/StockKinds.h"

#include <QDate>

namespace {
QDate today() { return QDate::fromString(DM->GetServerDate(), Qt::ISODate); }

QString staff(int i)
{
    // Picks an employee by index modulo their count, in FEmployeeID order. With 5 employees, index
    // 7 gives the third. With none, the name is empty.
    const QList<QSqlRecord> rows = DM->OpenSQL(QStringLiteral("SELECT FName FROM Bs_Employee ORDER BY FEmployeeID"));
    return rows.isEmpty() ? QString() : rows.at(i % rows.size()).value(0).toString();
}

QList<QSqlRecord> stockGoods()
{
    // Goods with FProperty=1 and FEnable null or 0, by code.
    return DM->OpenSQL(QStringLiteral("SELECT FGoodsCode, FStockID FROM Bs_GoodsInfo WHERE FProperty=1 AND coalesce(FEnable,0)=0"
                                      " ORDER BY FGoodsCode"));
}

// Stock rows of a warehouse holding at least `least`, most first.
QList<QSqlRecord> heldIn(const QString& stockID, double least)
{
    return DM->OpenSQL(QStringLiteral("SELECT A.FGoodsID, A.FColourID, B.FGoodsCode, A.FAmount FROM C_StockMain A"
                                      " JOIN Bs_GoodsInfo B ON B.FGoodsID=A.FGoodsID WHERE A.FStockID=? AND A.FAmount>=?"
                                      " ORDER BY A.FAmount DESC, B.FGoodsCode"),
                       {stockID, least});
}

void start(BillSession& bill, int daysAgo, int who, const QString& remark)
{
    bill.add();
    bill.setHeader(QStringLiteral("FBillDate"), today().addDays(-daysAgo).toString(Qt::ISODate));
    bill.setHeader(QStringLiteral("FUserName"), staff(who));
    bill.setHeader(QStringLiteral("FRemark"), remark);
}

void enter(BillSession& bill, const QString& code, double amount)
{
    // Always fills the grid's last line. If the code is not accepted, no amount is set.
    const int row = bill.lines().lineCount() - 1;
    if (!bill.enterCode(row, QStringLiteral("商品编号"), code)) return;
    bill.lines().setValue(row, QStringLiteral("FAmount"), amount);
}
} // namespace

void StockDemo::fillInitialStock()
{
    // Any existing initial stock bill skips this step.
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM C_StockInitMain")) != QLatin1String("0")) return;
    const QList<QSqlRecord> goods = stockGoods();
    if (goods.isEmpty()) return;
    // Counted when the shop opened, six months ago.
    DemoDay made(today().addDays(-185));
    BillSession bill(StockKinds::init());
    bill.load();
    start(bill, 0, 0, QStringLiteral("开业盘点录入期初库存"));
    // Amounts follow 4+(3i mod 11), so i=0 gives 4, i=1 gives 7 and i=4 gives 5. They stay between
    // 4 and 14.
    for (int i = 0; i < goods.size(); ++i) enter(bill, goods.at(i).value(0).toString(), 4 + (i * 3) % 11);
    if (!bill.save()) return;
    // The audit runs only after a successful save.
    StockInitAudit::run(bill);
}

void StockDemo::fillStockBills()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM C_StockMoveMain")) != QLatin1String("0")) return;
    const QList<QSqlRecord> stocks = DM->OpenSQL(QStringLiteral("SELECT FStockID FROM Bs_StockInfo ORDER BY FStockID"));
    // A transfer needs two warehouses.
    if (stocks.size() < 2) return;
    const QString main = DM->QueryValue(QStringLiteral("SELECT FStockID FROM Bs_StockInfo WHERE FDefault=1"));
    // The source is the default warehouse, or the first one when none is marked. The target is the
    // first warehouse unless that is the source, then the second. With A and B and B as default,
    // goods move from B to A.
    const QString from = main.isEmpty() ? stocks.at(0).value(0).toString() : main;
    const QString to = stocks.at(0).value(0).toString() == from ? stocks.at(1).value(0).toString() : stocks.at(0).value(0).toString();
    const QList<QSqlRecord> held = heldIn(from, 6);

    // Two transfers to the second warehouse.
    BillSession move(StockKinds::move());
    move.load();
    // Bill b takes held rows 3b to 3b+2 with amounts 2, 3 and 4. It is dated 40 days ago, then 20,
    // by staff 1, then 2. It is written only if those rows exist. A failed save is cancelled
    // before the next start.
    for (int b = 0; b < 2 && held.size() > 3 * b + 2; ++b) {
        start(move, 40 - 20 * b, b + 1, QStringLiteral("配件仓补货"));
        move.setHeader(QStringLiteral("FOutStockID"), from);
        move.setHeader(QStringLiteral("FInStockID"), to);
        for (int l = 0; l < 3; ++l) enter(move, held.at(3 * b + l).value(2).toString(), 2 + l);
        if (!move.save()) move.cancel();
    }

    // A loss and an overflow in the main warehouse.
    BillSession lose(StockKinds::lose());
    lose.load();
    // Re-read after the transfers. The loss uses the seventh and eighth rows and the overflow the
    // ninth, so at least nine rows are needed.
    const QList<QSqlRecord> now = heldIn(from, 3);
    if (now.size() > 8) {
        start(lose, 15, 2, QStringLiteral("搬运破损"));
        lose.setHeader(QStringLiteral("FType"), QStringLiteral("报损"));
        enter(lose, now.at(6).value(2).toString(), 1);
        enter(lose, now.at(7).value(2).toString(), 2);
        if (!lose.save()) lose.cancel();
        start(lose, 12, 3, QStringLiteral("月底清点多出"));
        lose.setHeader(QStringLiteral("FType"), QStringLiteral("报溢"));
        enter(lose, now.at(8).value(2).toString(), 1);
        if (!lose.save()) lose.cancel();
    }

    // A stocktaking of the second warehouse: one short, one over, one as booked.
    BillSession check(StockKinds::check());
    check.load();
    const QList<QSqlRecord> counted = heldIn(to, 1);
    if (counted.size() >= 3) {
        start(check, 5, 0, QStringLiteral("月末盘点"));
        check.setHeader(QStringLiteral("FStockID"), to);
        for (int l = 0; l < 3; ++l) {
            const int row = check.lines().lineCount() - 1;
            if (!check.enterCode(row, QStringLiteral("商品编号"), counted.at(l).value(2).toString())) continue;
            // The booked amount comes from entering the code. The counted amount is one less on
            // the first line, two more on the second and equal on the third.
            const double book = check.lines().value(row, QStringLiteral("FStockAmount")).toDouble();
            check.lines().setValue(row, QStringLiteral("FCheckAmount"), book + (l == 0 ? -1 : l == 1 ? 2 : 0));
        }
        if (!check.save()) check.cancel();
    }
}

QARVO_REGISTER_DEMO(stock_init, 45, StockDemo::fillInitialStock)
QARVO_REGISTER_DEMO(stock_bills, 60, StockDemo::fillStockBills)
