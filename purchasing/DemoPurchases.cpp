#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "frameworks/DemoSteps.h"
#include "purchasing/PurchaseKinds.h"

#include <QDate>
#include <cmath>

// Six months of purchases: every five or six days a delivery from one of the makers, their
// own goods in the quantities a small shop keeps (dear parts one or two at a time,
// consumables by the box); oil went up in the last two months. A few deliveries were sent
// back in part.
namespace {
// The makers in the order the deliveries come: oil and filters often, the rest in turn.
const char* kRound[] = {"广州嘉力润滑油有限公司", "上海博瑞汽车配件有限公司", "宁波亿达刹车片厂", "东莞美途汽车用品厂",
                        "广州嘉力润滑油有限公司", "深圳安驰轮胎贸易有限公司", "上海博瑞汽车配件有限公司", "佛山顺通汽配城",
                        "天津驰耐润滑油有限公司", "北京恒信汽车电器有限公司", "广州嘉力润滑油有限公司", "苏州晶盾汽车膜科技有限公司",
                        "上海博瑞汽车配件有限公司", "杭州恒动蓄电池经销部", "宁波亿达刹车片厂", "中山雨净雨刮器厂"};
constexpr int kPurchases = 32;
constexpr int kFirstDay = 178; // days before today

struct Return {
    int purchase;       // index of the purchase sent back in part
    int line;           // its line
    double amount;
    int daysLater;
    const char* remark;
};
const Return kReturns[] = {{2, 0, 1, 4, "包装破损退回"},
                           {9, 1, 2, 6, "型号不符退回"},
                           {17, 0, 1, 3, "质量问题退回"},
                           {26, 2, 2, 5, "多发退回"}};

int amountFor(double price, int k)
{
    if (price >= 1000) return 1 + k % 2;
    if (price >= 300) return 2 + k % 3;
    if (price >= 100) return 4 + 2 * (k % 4);
    return 10 + 2 * (k % 8);
}

void fillPurchases()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM B_BuyMain")) != QLatin1String("0")) return;
    // The storekeeper takes the deliveries, the manager now and then.
    const QStringList staff = {QStringLiteral("黄静"), QStringLiteral("黄静"), QStringLiteral("王建国")};
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    QHash<QString, int> nextGoods; // where each maker's next delivery starts in its list

    BillSession bill(PurchaseKinds::buy());
    bill.load();
    QStringList bills;
    for (int b = 0; b < kPurchases; ++b) {
        const QString providerName = QString::fromUtf8(kRound[b % std::size(kRound)]);
        const QString provider = DM->QueryValue(QStringLiteral("SELECT FProviderID FROM Bs_ProviderInfo WHERE FProviderName=?"), {providerName});
        const QList<QSqlRecord> goods = DM->OpenSQL(
            QStringLiteral("SELECT FGoodsCode FROM Bs_GoodsInfo WHERE FProperty=1 AND coalesce(FEnable,0)=0 AND FProviderID=?"
                           " ORDER BY FGoodsCode"),
            {provider});
        if (provider.isEmpty() || goods.isEmpty()) continue;
        const int daysAgo = kFirstDay - (b * (kFirstDay - 4)) / (kPurchases - 1);
        DemoDay made(today.addDays(-daysAgo));
        bill.add();
        bill.setHeader(QStringLiteral("FBillDate"), today.addDays(-daysAgo).toString(Qt::ISODate));
        bill.setHeader(QStringLiteral("FProviderID"), provider);
        bill.setHeader(QStringLiteral("FUserName"), staff.at(b % staff.size()));
        bill.setHeader(QStringLiteral("FRemark"), b < 2 ? QStringLiteral("开业备货") : b % 4 == 0 ? QStringLiteral("月初补货") : QString());
        const int wanted = std::min<int>(goods.size(), goods.size() > 20 ? 6 + b % 4 : 3 + b % 4);
        int& start = nextGoods[provider];
        for (int l = 0; l < wanted; ++l) {
            const int row = bill.lines().lineCount() - 1;
            if (!bill.enterCode(row, QStringLiteral("商品编号"), goods.at((start + l) % goods.size()).value(0).toString())) continue;
            double price = bill.lines().value(row, QStringLiteral("FPrice")).toDouble();
            // Lubricants cost 5 % more from two months ago.
            if (daysAgo <= 60 && providerName.contains(QStringLiteral("润滑油"))) {
                price = std::round(price * 1.05);
                bill.lines().setValue(row, QStringLiteral("FPrice"), price);
            }
            bill.lines().setValue(row, QStringLiteral("FAmount"), amountFor(price, b + l));
        }
        start += wanted;
        if (!bill.save()) {
            bill.cancel();
            continue;
        }
        bills << bill.billID();
    }

    // Returns of part of a delivery, taken over as the return window does.
    BillSession ret(PurchaseKinds::buyReturn());
    ret.load();
    for (const Return& r : kReturns) {
        if (r.purchase >= bills.size()) continue;
        const QString purchase = bills.at(r.purchase);
        const QSqlRecord head = DM->OpenSQL(QStringLiteral("SELECT FProviderID,FBillDate FROM B_BuyMain WHERE FBillID=?"), {purchase}).value(0);
        const QList<QSqlRecord> lines = TakeOver::lines(ret.lineKind().takeOver, purchase);
        if (lines.isEmpty()) continue;
        const QDate day = QDate::fromString(head.value(1).toString().left(10), Qt::ISODate).addDays(r.daysLater);
        DemoDay made(std::min(day, today));
        ret.add();
        ret.setHeader(QStringLiteral("FProviderID"), head.value(0));
        ret.setHeader(QStringLiteral("FBillDate"), std::min(day, today).toString(Qt::ISODate));
        ret.setHeader(QStringLiteral("FUserName"), staff.first());
        ret.setHeader(QStringLiteral("FRemark"), QString::fromUtf8(r.remark));
        if (!TakeOver::take(ret, 0, lines.at(r.line % lines.size()), true)) {
            ret.cancel();
            continue;
        }
        ret.lines().setValue(0, QStringLiteral("FAmount"), r.amount);
        if (!ret.save()) ret.cancel();
    }
}
} // namespace

QARVO_REGISTER_DEMO(purchases, 50, fillPurchases)
