#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "purchasing/PurchaseKinds.h"
#include "core/TakeOver.h"

#include <QDate>

// Three months of purchases from the demo providers and a few returns, so that the demo shop has
// stock, cost prices and bills to look at.
namespace {
void fillPurchases()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM B_BuyMain")) != QLatin1String("0")) return;
    const QList<QSqlRecord> providers = DM->OpenSQL(QStringLiteral("SELECT FProviderID FROM Bs_ProviderInfo ORDER BY FProviderID"));
    const QList<QSqlRecord> goods = DM->OpenSQL(
        QStringLiteral("SELECT FGoodsCode FROM Bs_GoodsInfo WHERE FProperty=1 ORDER BY FGoodsCode"));
    const QList<QSqlRecord> staff = DM->OpenSQL(QStringLiteral("SELECT FName FROM Bs_Employee ORDER BY FEmployeeID"));
    if (providers.isEmpty() || goods.isEmpty()) return;
    BillSession bill(PurchaseKinds::buy());
    bill.load();
    QStringList bills;
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    for (int b = 0; b < 8; ++b) {
        bill.add();
        bill.setHeader(QStringLiteral("FBillDate"), today.addDays(-12 * (7 - b)).toString(Qt::ISODate));
        bill.setHeader(QStringLiteral("FProviderID"), providers.at(b % providers.size()).value(0));
        if (!staff.isEmpty()) bill.setHeader(QStringLiteral("FUserName"), staff.at(b % staff.size()).value(0));
        bill.setHeader(QStringLiteral("FRemark"), QStringLiteral("月初备货"));
        for (int l = 0; l < 12; ++l) {
            const int row = bill.lines().lineCount() - 1;
            bill.enterCode(row, QStringLiteral("商品编号"), goods.at((b * 12 + l * 7) % goods.size()).value(0).toString());
            // Dear goods come one or two at a time, consumables by the box.
            const double price = bill.lines().value(row, QStringLiteral("FPrice")).toDouble();
            const int amount = price >= 1000 ? 1 + (b + l) % 2 : price >= 200 ? 2 + (b + l) % 4 : 5 + (b + l) % 20;
            bill.lines().setValue(row, QStringLiteral("FAmount"), amount);
        }
        if (!bill.save()) return;
        bills << bill.billID();
    }
    // A few returns, each of one line of an earlier purchase, taken over as the return window does.
    BillSession ret(PurchaseKinds::buyReturn());
    ret.load();
    for (int r = 0; r < 3; ++r) {
        const QString purchase = bills.at(r * 2);
        ret.add();
        ret.setHeader(QStringLiteral("FProviderID"), DM->QueryValue(QStringLiteral("SELECT FProviderID FROM B_BuyMain WHERE FBillID=?"), {purchase}));
        ret.setHeader(QStringLiteral("FBillDate"), today.addDays(-12 * (6 - r * 2)).toString(Qt::ISODate));
        ret.setHeader(QStringLiteral("FRemark"), QStringLiteral("包装破损退回"));
        QSqlRecord line = TakeOver::lines(ret.lineKind().takeOver, purchase).value(r);
        if (line.isEmpty() || !TakeOver::take(ret, 0, line, true)) {
            ret.cancel();
            continue;
        }
        ret.lines().setValue(0, QStringLiteral("FAmount"), 1 + r);
        ret.save();
    }
}
} // namespace

QARVO_REGISTER_DEMO(purchases, 50, fillPurchases)
