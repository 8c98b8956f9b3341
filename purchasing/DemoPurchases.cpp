#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "purchasing/PurchaseKinds.h"

// A month of purchases from the demo providers, and one return, so that the demo shop has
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
    QString firstBill;
    for (int b = 0; b < 8; ++b) {
        bill.add();
        bill.setHeader(QStringLiteral("FProviderID"), providers.at(b % providers.size()).value(0));
        if (!staff.isEmpty()) bill.setHeader(QStringLiteral("FUserName"), staff.at(b % staff.size()).value(0));
        bill.setHeader(QStringLiteral("FRemark"), QStringLiteral("月初备货"));
        for (int l = 0; l < 12; ++l) {
            const int row = bill.lines().lineCount() - 1;
            bill.enterCode(row, QStringLiteral("商品编号"), goods.at((b * 12 + l * 7) % goods.size()).value(0).toString());
            bill.lines().setValue(row, QStringLiteral("FAmount"), 5 + (b + l) % 20);
        }
        if (!bill.save()) return;
        if (firstBill.isEmpty()) firstBill = bill.billID();
    }
    // One return of a single line of the first purchase.
    BillSession ret(PurchaseKinds::buyReturn());
    ret.load();
    ret.add();
    ret.setHeader(QStringLiteral("FProviderID"), providers.first().value(0));
    ret.setHeader(QStringLiteral("FRemark"), QStringLiteral("包装破损退回"));
    const QSqlRecord line = DM->OpenSQL(QStringLiteral("SELECT FGoodsCode FROM B_BuyList WHERE FBillID=? ORDER BY FListID"),
                                        {firstBill}).value(0);
    if (ret.enterCode(0, QStringLiteral("商品编号"), line.value(0).toString())) ret.save();
}
} // namespace

QARVO_REGISTER_DEMO(purchases, 50, fillPurchases)
