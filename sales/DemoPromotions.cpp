/*
 * Demo step that saves one bill of each promotion kind through BillSession, as the windows would:
 * a past store-wide discount, a goods promotion, spending bands and a cash voucher. Goods are
 * chosen by stock in the default warehouse, the first employee is the handler, and every date
 * comes from the server date. Each save must succeed before the next bill is started; a failed
 * save ends the step.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "sales/PromotionKinds.h"

#include <QDate>

#include <algorithm>

// A spring promotion on a few goods (one of them for members only), a store-wide member
// discount last month, spending bands for this month and a voucher kind, saved as the
// windows save them.
namespace {
QString day(const QDate& d) { return d.toString(Qt::ISODate); }

void fillPromotions()
{
    // Any existing promotion header stops the step, so running it a second time adds nothing.
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM S_SalesMain")) != QLatin1String("0")) return;
    // The season's promotion is on goods the shop keeps plenty of in the warehouse the counter
    // sells from.
    QList<QSqlRecord> goods = DM->OpenSQL(
        QStringLiteral("SELECT G.FGoodsCode FROM Bs_GoodsInfo G WHERE G.FProperty=1 AND G.FSalePrice>0 AND"
                       " (SELECT coalesce(sum(S.FAmount),0) FROM C_StockMain S WHERE S.FGoodsID=G.FGoodsID AND S.FStockID="
                       "  (SELECT min(FStockID) FROM Bs_StockInfo WHERE coalesce(FDefault,0)=1))>=10"
                       " ORDER BY G.FGoodsCode"));
    // If fewer than four goods have at least 10 in stock, every priced goods is used instead. If
    // there are still fewer than four, the step stops at the next check.
    if (goods.size() < 4)
        goods = DM->OpenSQL(QStringLiteral("SELECT FGoodsCode FROM Bs_GoodsInfo WHERE FProperty=1 AND FSalePrice>0 ORDER BY FGoodsCode"));
    const QList<QSqlRecord> staff = DM->OpenSQL(QStringLiteral("SELECT FName FROM Bs_Employee ORDER BY FEmployeeID"));
    if (goods.size() < 4) return;
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    // With no employees the handler is left empty.
    const QString handler = staff.isEmpty() ? QString() : staff.first().value(0).toString();
    // The current ones are dated in this month, where the bill windows open.
    const QDate monthStart(today.year(), today.month(), 1);
    // Clamps a bill date to this month. For example, thisMonth(14) on the 5th gives the 1st, and
    // on the 20th gives the 6th.
    auto thisMonth = [&](int daysAgo) { return day(std::max(monthStart, today.addDays(-daysAgo))); };

    BillSession promo(PromotionKinds::sales());
    promo.load();
    promo.add();
    promo.setHeader("FBillDate", day(today.addDays(-40)));
    promo.setHeader("FUserName", handler);
    promo.setHeader("FName", QStringLiteral("上月会员日全场九五折"));
    // Runs from 38 to 32 days ago, so it is over before this month's promotions.
    promo.setHeader("FFirstDate", day(today.addDays(-38)));
    promo.setHeader("FEndDate", day(today.addDays(-32)));
    promo.setHeader("FIsAll", 1);
    // A store-wide promotion must have FDiscount, or the sales kind's save check refuses it.
    promo.setHeader("FDiscount", 95.0);
    if (!promo.save()) return;

    promo.add();
    promo.setHeader("FBillDate", thisMonth(14));
    promo.setHeader("FUserName", handler);
    promo.setHeader("FName", QStringLiteral("换季保养用品促销"));
    promo.setHeader("FFirstDate", day(today.addDays(-12)));
    promo.setHeader("FEndDate", day(today.addDays(27)));
    const double discounts[] = {90, 85, 80, 88};
    for (int i = 0; i < 4; ++i) {
        const int row = promo.lines().lineCount() - 1;
        // Spreads four goods across the list. With 10 goods, size/4 is 2, so indices 0, 2, 4 and 6
        // are used; the fourth is marked for members.
        promo.enterCode(row, QStringLiteral("FGoodsCode"), goods.at(i * (goods.size() / 4)).value(0).toString());
        promo.lines().setValue(row, "FDiscount", discounts[i]);
        if (i == 3) promo.lines().setValue(row, "FType", QStringLiteral("会员"));
    }
    if (!promo.save()) return;

    BillSession bands(PromotionKinds::discount());
    bands.load();
    bands.add();
    bands.setHeader("FUserName", handler);
    bands.setHeader("FName", QStringLiteral("消费满额优惠"));
    bands.setHeader("FFirstDate", day(QDate(today.year(), today.month(), 1)));
    bands.setHeader("FEndDate", day(QDate(today.year(), today.month(), today.daysInMonth())));
    // Each row is a lower bound, an upper bound and a discount. For example, a spend of 1000 to
    // 2999.99 gets 95.
    const double band[][3] = {{500, 999.99, 98}, {1000, 2999.99, 95}, {3000, 99999, 90}};
    for (const auto& b : band) {
        const int row = bands.lines().lineCount() - 1;
        bands.lines().setValues(row, {{"FFirstMoney", b[0]}, {"FEndMoney", b[1]}, {"FDiscount", b[2]}});
        // Each filled band is followed by a new entry line for the next band.
        bands.lines().appendLine();
    }
    if (!bands.save()) return;

    BillSession cash(PromotionKinds::cash());
    cash.load();
    cash.add();
    cash.setHeader("FBillDate", thisMonth(20));
    cash.setHeader("FUserName", handler);
    cash.setHeader("FName", QStringLiteral("洗车抵用券"));
    cash.setHeader("FFirstDate", day(today.addDays(-20)));
    cash.setHeader("FEndDate", day(today.addDays(70)));
    cash.setHeader("FIsAll", 1);
    for (double v : {20.0, 50.0, 100.0}) {
        // Line set 1 is the money set in PromotionKinds::cash; each face value is followed by a
        // blank entry line.
        BillLineSet& money = cash.lines(1);
        money.setValue(money.lineCount() - 1, "FMoney", v);
        money.ensureBlankLine();
    }
    cash.save();
}
} // namespace

QARVO_REGISTER_DEMO(promotions, 62, fillPromotions)
