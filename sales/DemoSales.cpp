#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "frameworks/DemoSteps.h"
#include "frameworks/settlement/DemoSettlement.h"
#include "frameworks/settlement/SettlementKind.h"
#include "sales/ReceiptKinds.h"
#include "sales/SalesKinds.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <optional>

// Six months of wholesale to the fleets and taxi companies among the members: oil, filters,
// brake pads, tyres and wipers by the box at 10 % off, a few pieces sent back, and the
// fleets paying about every three weeks for what they took a month before — one in part,
// one with the odd yuan knocked off, one in advance. The last weeks' sales are still owed.
namespace {
constexpr int kSales = 22;
constexpr int kFirstDay = 172; // days before today

QDate dayOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

struct Return {
    int sale;
    int daysLater;
    const char* remark;
};
const Return kReturns[] = {{3, 2, "规格不符退回"}, {10, 5, "车队多订退回"}, {16, 3, "包装破损退回"}};

// How many a fleet takes of a goods at this price.
int amountFor(double price, int k)
{
    if (price >= 300) return 4;             // tyres, a set of four
    if (price >= 100) return 4 + 2 * (k % 2); // oil by the barrel, brake pads
    return 6 + 2 * (k % 3);                 // filters, bulbs, wiper blades
}

using DemoSettlement::How;

void fillSales()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM S_SellMain")) != QLatin1String("0")) return;
    // The fleets: members of the kinds "企业车队" and "出租车公司".
    const QList<QSqlRecord> fleets = DM->OpenSQL(
        QStringLiteral("SELECT C.FClientID FROM Bs_ClientInfo C JOIN Bs_ClientTypeInfo K ON K.FTypeID=C.FClientTypeID"
                       " WHERE K.FTypeName IN ('企业车队','出租车公司') AND coalesce(C.FEnable,0)=0 ORDER BY C.FClientCode"));
    // What fleets buy wholesale.
    const QList<QSqlRecord> goods = DM->OpenSQL(
        QStringLiteral("SELECT G.FGoodsCode, G.FGoodsID, G.FSalePrice FROM Bs_GoodsInfo G JOIN Bs_Type T ON T.FTypeID=G.FTypeID"
                       " WHERE G.FProperty=1 AND G.FSalePrice>0 AND coalesce(G.FEnable,0)=0"
                       " AND T.FTypeName IN ('机油','滤清器','刹车系统','轮胎','雨刮','灯具电器')"
                       " ORDER BY G.FGoodsCode"));
    const QString bank = DM->QueryValue(QStringLiteral("SELECT FBankID FROM Bs_BankInfo WHERE FBankName=?"), {QStringLiteral("建设银行")});
    if (fleets.isEmpty() || goods.isEmpty()) return;
    const int customers = std::min<int>(fleets.size(), 6);
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    auto stockOf = [](const QVariant& goodsID) {
        return DM->QueryValue(QStringLiteral("SELECT coalesce(sum(FAmount),0) FROM C_StockMain WHERE FGoodsID=?"), {goodsID}).toDouble();
    };

    BillSession bill(SalesKinds::sell());
    bill.load();
    QStringList sales;
    int next = 0; // where the next sale looks in the goods
    for (int b = 0; b < kSales; ++b) {
        const QDate day = today.addDays(-(kFirstDay - b * (kFirstDay - 3) / (kSales - 1)));
        DemoDay made(day);
        bill.add();
        bill.defaultDiscount = 90.0;
        bill.setHeader("FBillDate", day.toString(Qt::ISODate));
        bill.setHeader("FClientID", fleets.at((b * 5) % customers).value(0));
        bill.setHeader("FUserName", b % 3 == 2 ? QStringLiteral("王建国") : QStringLiteral("吴磊"));
        bill.setHeader("FRemark", QStringLiteral("车队批发"));
        const int wanted = 2 + b % 3;
        for (int l = 0, tried = 0; l < wanted && tried < goods.size(); ++tried) {
            const QSqlRecord& g = goods.at(next++ % goods.size());
            const int amount = amountFor(g.value(2).toDouble(), b + l);
            // Only what the shop has to spare after the counter's needs.
            if (stockOf(g.value(1)) < amount + 8) continue;
            const int row = bill.lines().lineCount() - 1;
            if (!bill.enterCode(row, QStringLiteral("商品编号"), g.value(0).toString())) continue;
            bill.lines().setValue(row, "FAmount", amount);
            // Out of the warehouse that holds the most of it.
            const QString store = DM->QueryValue(
                QStringLiteral("SELECT FStockID FROM C_StockMain WHERE FGoodsID=? ORDER BY FAmount DESC, FStockID"), {g.value(1)});
            if (!store.isEmpty()) bill.lines().setValue(row, "FStockID", store);
            ++l;
        }
        if (bill.lines().lineCount() < 2 || !bill.save()) {
            bill.cancel();
            continue;
        }
        sales << bill.billID();
    }

    // A piece of a sale sent back now and then.
    BillSession ret(SalesKinds::sellReturn());
    ret.load();
    for (const Return& r : kReturns) {
        if (r.sale >= sales.size()) continue;
        const QString sale = sales.at(r.sale);
        const QSqlRecord head = DM->OpenSQL(QStringLiteral("SELECT FClientID,FBillDate FROM S_SellMain WHERE FBillID=?"), {sale}).value(0);
        const QSqlRecord line = TakeOver::lines(ret.lineKind().takeOver, sale).value(0);
        if (line.isEmpty()) continue;
        const QDate day = std::min(today, dayOf(head.value(1)).addDays(r.daysLater));
        DemoDay made(day);
        ret.add();
        ret.setHeader("FClientID", head.value(0));
        ret.setHeader("FBillDate", day.toString(Qt::ISODate));
        ret.setHeader("FUserName", QStringLiteral("吴磊"));
        ret.setHeader("FRemark", QString::fromUtf8(r.remark));
        if (!TakeOver::take(ret, 0, line, true)) {
            ret.cancel();
            continue;
        }
        ret.lines().setValue(0, "FAmount", std::min(2.0, line.value("FOpenAmount").toDouble()));
        if (!ret.save()) ret.cancel();
    }
    if (bank.isEmpty()) return;

    // The fleets pay about every three weeks for what they took a month before.
    const SettlementTexts& t = ReceiptKinds::texts();
    const int days[] = {140, 118, 96, 75, 55, 38, 22, 10};
    int n = 0;
    for (int daysAgo : days) {
        const QDate day = today.addDays(-daysAgo);
        const QDate until = day.addDays(-20);
        const QList<QSqlRecord> owed = DM->OpenSQL(
            QStringLiteral("SELECT FClientID, sum(FAllMoney-coalesce(FPayMoney,0)) FROM S_SellMain"
                           " WHERE FBillDate<=? AND FAllMoney-coalesce(FPayMoney,0)>0.005"
                           " GROUP BY FClientID ORDER BY 2 DESC, FClientID"),
            {until.toString(Qt::ISODate) + QStringLiteral(" 23:59:59")});
        if (owed.isEmpty()) continue;
        const QString client = owed.first().value(0).toString();
        const How how = n == 3 ? How::Part : n % 3 == 1 ? How::RoundDown : How::Whole;
        const DemoSettlement::Payer who{"FClientID", client, bank, QStringLiteral("刘芳"),
                                        how == How::Part ? QStringLiteral("先收六成，余款下次结") : QStringLiteral("车队月结"), day};
        if (DemoSettlement::settle(ReceiptKinds::receipt(), t, who, DemoSettlement::openUntil(t, client, until), how, 0.6)) ++n;
    }

    // A taxi company pays 2000 ahead; part of it is offset against its next sale.
    const QString client = fleets.at(std::min(1, customers - 1)).value(0).toString();
    std::optional<DemoDay> made(std::in_place, today.addDays(-30));
    BillSession advance(ReceiptKinds::receipt());
    advance.load();
    advance.add();
    advance.setHeader("FClientID", client);
    advance.setHeader("FBankID", bank);
    advance.setHeader("FPayType", QStringLiteral("预收款"));
    advance.setHeader("FAllMoney", 2000.0);
    advance.setHeader("FUserName", QStringLiteral("刘芳"));
    advance.setHeader("FRemark", QStringLiteral("预存货款"));
    advance.setHeader("FBillDate", today.addDays(-30).toString(Qt::ISODate));
    if (!advance.save()) {
        advance.cancel();
        return;
    }
    // Against the largest bill it still owes.
    QList<QSqlRecord> rows;
    QSqlRecord largest;
    for (const QSqlRecord& r : Settlement::openBills(t, client)) {
        if (r.value("FBillID").toString() == advance.billID()) rows << r;
        else if (r.value("FBillType").toString() != t.advanceType
                 && r.value("FUnPayMoney").toDouble() > largest.value("FUnPayMoney").toDouble())
            largest = r;
    }
    if (!largest.isEmpty()) rows << largest;
    const double owedMoney = largest.value("FUnPayMoney").toDouble();
    const double offsetMoney = std::min(800.0, std::floor(owedMoney / 200) * 100);
    if (rows.size() < 2 || offsetMoney <= 0) return;
    made.emplace(today.addDays(-4));
    BillSession offset(ReceiptKinds::receipt());
    offset.load();
    offset.add();
    offset.setHeader("FClientID", client);
    offset.setHeader("FBankID", bank);
    offset.setHeader("FBillDate", today.addDays(-4).toString(Qt::ISODate));
    offset.setHeader("FUserName", QStringLiteral("刘芳"));
    offset.setHeader("FRemark", QStringLiteral("预收款抵货款"));
    Settlement::takeBills(offset, t, rows);
    for (int r = 0; r < offset.lines().lineCount(); ++r)
        if (offset.lines().value(r, "FBillType").toString() == t.advanceType) offset.lines().setValue(r, "FPayMent", -offsetMoney);
    Settlement::calculate(offset, t);
    if (!offset.save()) offset.cancel();
}
} // namespace

QARVO_REGISTER_DEMO(sales, 60, fillSales)
